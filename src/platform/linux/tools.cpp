#include "tools.h"

#include <cerrno>

#include <glib.h>

namespace platform::linux_tools {
namespace {

std::vector<gchar*> Argv(const std::vector<std::string>& argv) {
    std::vector<gchar*> out;
    for (const std::string& a : argv) out.push_back(const_cast<gchar*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

uint32_t SpawnErrorCode(const GError* error) {
    static const struct {
        int spawn;
        int err;
    } kMap[] = {
        {G_SPAWN_ERROR_ACCES, EACCES}, {G_SPAWN_ERROR_PERM, EPERM},     {G_SPAWN_ERROR_TOO_BIG, E2BIG},
        {G_SPAWN_ERROR_NOEXEC, ENOEXEC}, {G_SPAWN_ERROR_NAMETOOLONG, ENAMETOOLONG},
        {G_SPAWN_ERROR_NOENT, ENOENT}, {G_SPAWN_ERROR_NOMEM, ENOMEM},   {G_SPAWN_ERROR_NOTDIR, ENOTDIR},
        {G_SPAWN_ERROR_LOOP, ELOOP},   {G_SPAWN_ERROR_TXTBUSY, ETXTBSY}, {G_SPAWN_ERROR_NFILE, ENFILE},
        {G_SPAWN_ERROR_MFILE, EMFILE}, {G_SPAWN_ERROR_INVAL, EINVAL},   {G_SPAWN_ERROR_ISDIR, EISDIR},
        {G_SPAWN_ERROR_LIBBAD, ELIBBAD}, {G_SPAWN_ERROR_FORK, EAGAIN},  {G_SPAWN_ERROR_CHDIR, ENOENT},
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
    gchar* err = nullptr;
    gint status = 0;
    GError* error = nullptr;
    if (!g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &status,
                      &error)) {
        run.detail = error->message;
        g_error_free(error);
        return run;
    }
    run.output = out ? out : "";
    const std::string errors = err ? err : "";
    g_free(out);
    g_free(err);
    run.ok = g_spawn_check_wait_status(status, nullptr);
    if (!run.ok) {
        run.detail = FirstLine(errors);
        if (run.detail.empty()) run.detail = argv[0] + " 执行失败。";
    }
    return run;
}

ToolRun RunNamed(const char* name, std::vector<std::string> arguments) {
    const std::optional<std::string> path = Find(name);
    if (!path) {
        ToolRun missing;
        missing.detail = std::string("系统未安装 ") + name + "。";
        return missing;
    }
    arguments.insert(arguments.begin(), *path);
    return Run(arguments);
}

bool Start(const std::vector<std::string>& argv) {
    std::vector<gchar*> args = Argv(argv);
    const GSpawnFlags flags =
        static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    return g_spawn_async(nullptr, args.data(), nullptr, flags, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace platform::linux_tools
