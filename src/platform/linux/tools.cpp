#include "tools.h"

#include <cerrno>

#include <glib.h>

#include "platform/error_text.h"

namespace platform::linux_tools {
namespace {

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
    gchar* out = nullptr;
    gint status = 0;
    GError* error = nullptr;
    const GSpawnFlags flags = static_cast<GSpawnFlags>(G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    if (!g_spawn_sync(nullptr, args.data(), nullptr, flags, nullptr, nullptr, &out, nullptr, &status, &error)) {
        run.code = SpawnErrorCode(error);
        g_error_free(error);
        return run;
    }
    run.output = out ? out : "";
    g_free(out);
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
    const GSpawnFlags flags = static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    return g_spawn_async(nullptr, args.data(), nullptr, flags, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace platform::linux_tools
