/*
 * Starts command-line tools through GLib and reports how that went as an error code, an optional
 * or a bool. RunNamed looks the tool up with Find and hands its full path to Run, which collects
 * the output, reaps the child and judges its exit status; Start launches a tool and moves on. Run
 * registers its child with the current wait, if there is one, and takes it back once the child is
 * reaped.
 */
#include "tools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <glib.h>

#include "loop_wait.h"
#include "platform/error_text.h"

namespace platform::linux_tools {
namespace {

// The pointers borrow from argv's strings, so the result is valid only while argv lives unchanged.
// The null at the end is how GLib finds where the list stops.
std::vector<gchar*> Argv(const std::vector<std::string>& argv) {
    std::vector<gchar*> out;
    for (const std::string& a : argv) out.push_back(const_cast<gchar*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

}  // namespace

uint32_t SpawnErrorCode(const GError* error) {
    static const struct {
        int spawn;
        int err;
    } kMap[] = {
        {G_SPAWN_ERROR_ACCES, EACCES},
        {G_SPAWN_ERROR_PERM, EPERM},
        {G_SPAWN_ERROR_TOO_BIG, E2BIG},
        {G_SPAWN_ERROR_NOEXEC, ENOEXEC},
        {G_SPAWN_ERROR_NAMETOOLONG, ENAMETOOLONG},
        {G_SPAWN_ERROR_NOENT, ENOENT},
        {G_SPAWN_ERROR_NOMEM, ENOMEM},
        {G_SPAWN_ERROR_NOTDIR, ENOTDIR},
        {G_SPAWN_ERROR_LOOP, ELOOP},
        {G_SPAWN_ERROR_TXTBUSY, ETXTBSY},
        {G_SPAWN_ERROR_NFILE, ENFILE},
        {G_SPAWN_ERROR_MFILE, EMFILE},
        {G_SPAWN_ERROR_INVAL, EINVAL},
        {G_SPAWN_ERROR_ISDIR, EISDIR},
        {G_SPAWN_ERROR_LIBBAD, ELIBBAD},
        {G_SPAWN_ERROR_FORK, EAGAIN},
        {G_SPAWN_ERROR_CHDIR, ENOENT},
    };
    // A code has meaning only within its domain: the same number from another GLib domain is a
    // different error, and falls through to EIO.
    if (error->domain == G_SPAWN_ERROR) {
        for (const auto& m : kMap) {
            if (m.spawn == error->code) return static_cast<uint32_t>(m.err);
        }
    }
    return EIO;
}

std::optional<std::string> Find(const char* name) {
    gchar* path = g_find_program_in_path(name);
    if (!path) return std::nullopt;
    std::string found(path);
    g_free(path);
    return found;
}

ToolRun Run(const std::vector<std::string>& argv) {
    ToolRun run;
    std::vector<gchar*> args = Argv(argv);
    GPid pid = 0;
    int out = -1;
    GError* error = nullptr;
    // Without DO_NOT_REAP_CHILD GLib would reap the child itself, and the waitpid below would have
    // no status to collect.
    const GSpawnFlags flags =
        static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    const gboolean started = g_spawn_async_with_pipes(nullptr, args.data(), nullptr, flags, nullptr, nullptr, &pid,
                                                      nullptr, &out, nullptr, &error);
    if (!started) {
        run.code = SpawnErrorCode(error);
        g_error_free(error);
        return run;
    }
    // A wait that gives up kills the tool, which ends the read and the reaping below.
    linux_loop::Waiting* wait = linux_loop::CurrentWait();
    if (wait) wait->HoldChild(pid);
    char buffer[4096];
    // The output is read to its end before the child is reaped: a tool that fills the pipe blocks
    // on its write, and would never exit while this thread sat in waitpid.
    for (;;) {
        const ssize_t got = read(out, buffer, sizeof buffer);
        if (got > 0) run.output.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR) break;
    }
    close(out);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (wait) wait->ReleaseChild();
    if (!g_spawn_check_wait_status(status, nullptr)) run.code = kErrorToolFailed;
    return run;
}

uint32_t RunNamed(const char* name, std::vector<std::string> arguments, uint32_t missing) {
    const std::optional<std::string> path = Find(name);
    if (!path) return missing;
    arguments.insert(arguments.begin(), *path);
    return Run(arguments).code;
}

bool Start(const std::vector<std::string>& argv) {
    std::vector<gchar*> args = Argv(argv);
    // With DO_NOT_REAP_CHILD left out, GLib sees to the reaping, so a finished tool leaves no
    // zombie though nobody here waits for it.
    const GSpawnFlags flags = static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    return g_spawn_async(nullptr, args.data(), nullptr, flags, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace platform::linux_tools
