// Start-menu shortcuts on Linux: the ".desktop" files of the XDG application folders. The Exec line
// is split as the Desktop Entry specification says; nothing here runs it, least of all a shell.
#include "platform/start_menu.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr size_t kMaxEntryFileBytes = 64 * 1024;  // a launcher entry is a few hundred bytes
constexpr const char* kSuffix = ".desktop";

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Reads at most kMaxEntryFileBytes of a regular file; a FIFO or device is never opened for reading
// in blocking mode. A cut-off last line is dropped rather than parsed half.
std::optional<std::string> ReadEntryFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string text(kMaxEntryFileBytes, '\0');
    size_t used = 0;
    bool cut = false;
    while (used < text.size()) {
        const ssize_t n = read(fd, text.data() + used, text.size() - used);
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    if (used == text.size()) {
        char probe;
        cut = read(fd, &probe, 1) > 0;
    }
    close(fd);
    text.resize(used);
    if (cut) {
        const size_t lastBreak = text.rfind('\n');
        text.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
    return text;
}

// The escapes of a value of type string: \s \n \t \r \\. Any other backslash pair is kept as it is,
// for the Exec quoting rules to read.
std::string UnescapeString(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const char next = value[++i];
        switch (next) {
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            default: out += '\\'; out += next;
        }
    }
    return out;
}

struct EntryKeys {
    std::optional<std::string> exec;
    std::optional<std::string> path;
    std::optional<std::string> name;
    std::optional<std::string> chineseName;  // Name[zh_CN]
    std::optional<std::string> noDisplay;
    std::optional<std::string> hidden;
    std::optional<std::string> onlyShowIn;
    std::optional<std::string> notShowIn;
    std::optional<std::string> terminal;
};

// The keys of the "[Desktop Entry]" group that say what it runs, how it is named and where it is
// shown; other groups and other localized keys are ignored, and of a key given twice the last one
// counts, as the desktop reads it.
EntryKeys ParseEntry(const std::string& text) {
    EntryKeys keys;
    bool inEntryGroup = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (line[first] == '[') {
            inEntryGroup = line.substr(first) == "[Desktop Entry]";
            continue;
        }
        if (!inEntryGroup) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(first, eq - first);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        const size_t valueStart = line.find_first_not_of(" \t", eq + 1);
        const std::string value = valueStart == std::string::npos ? "" : line.substr(valueStart);
        const std::pair<const char*, std::optional<std::string>*> wanted[] = {
            {"Exec", &keys.exec},
            {"Path", &keys.path},
            {"Name", &keys.name},
            {"Name[zh_CN]", &keys.chineseName},
            {"NoDisplay", &keys.noDisplay},
            {"Hidden", &keys.hidden},
            {"OnlyShowIn", &keys.onlyShowIn},
            {"NotShowIn", &keys.notShowIn},
            {"Terminal", &keys.terminal},
        };
        for (const auto& [name, slot] : wanted)
            if (key == name) *slot = UnescapeString(value);
    }
    return keys;
}

// The items of a list such as "GNOME;KDE;" or, with ':' as the separator, XDG_CURRENT_DESKTOP.
std::vector<std::string> SplitList(const std::string& text, char separator) {
    std::vector<std::string> items;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(separator, pos);
        if (end == std::string::npos) end = text.size();
        if (end > pos) items.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return items;
}

// Whether the menu of the desktop in use lists the entry.
// A boolean key as the desktop reads it: "true" and "1" are yes, anything else (or none) no.
bool IsTrue(const std::optional<std::string>& value) { return value == "true" || value == "1"; }

bool ShownByMenu(const EntryKeys& keys) {
    if (IsTrue(keys.noDisplay) || IsTrue(keys.hidden)) return false;
    const std::vector<std::string> desktops = SplitList(Env("XDG_CURRENT_DESKTOP"), ':');
    const auto anyListed = [&](const std::string& list) {
        const std::vector<std::string> listed = SplitList(list, ';');
        return std::any_of(desktops.begin(), desktops.end(), [&](const std::string& desktop) {
            return std::find(listed.begin(), listed.end(), desktop) != listed.end();
        });
    };
    if (keys.onlyShowIn && !anyListed(*keys.onlyShowIn)) return false;
    if (keys.notShowIn && anyListed(*keys.notShowIn)) return false;
    return true;
}

// Removes the field codes from one argument ("%%" becomes "%"). nullopt for a code the
// Desktop Entry format does not define, which makes the whole Exec line invalid.
std::optional<std::string> DropFieldCodes(const std::string& arg, bool* hadCode) {
    std::string out;
    for (size_t i = 0; i < arg.size(); ++i) {
        if (arg[i] != '%') {
            out += arg[i];
            continue;
        }
        if (i + 1 == arg.size()) return std::nullopt;
        const char code = arg[++i];
        if (code == '%') {
            out += '%';
        } else if (std::string("fFuUdDnNickvm").find(code) != std::string::npos) {
            *hadCode = true;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// Splits an Exec value into arguments. Arguments are separated by spaces; a double-quoted part
// may hold spaces and the escapes \" \` \$ \\. Field codes are dropped ("%%" stays a '%'); an
// argument that consisted only of field codes disappears. An unterminated quote or an undefined
// field code makes the line invalid (nullopt).
std::optional<std::vector<std::string>> SplitExec(const std::string& exec) {
    std::vector<std::string> args;
    size_t i = 0;
    while (true) {
        while (i < exec.size() && (exec[i] == ' ' || exec[i] == '\t')) ++i;
        if (i == exec.size()) break;
        std::string raw;
        while (i < exec.size() && exec[i] != ' ' && exec[i] != '\t') {
            if (exec[i] != '"') {
                raw += exec[i++];
                continue;
            }
            ++i;
            bool closed = false;
            while (i < exec.size()) {
                const char c = exec[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < exec.size() && std::string("\"`$\\").find(exec[i]) != std::string::npos)
                    raw += exec[i++];
                else raw += c;
            }
            if (!closed) return std::nullopt;
        }
        bool hadCode = false;
        const auto arg = DropFieldCodes(raw, &hadCode);
        if (!arg) return std::nullopt;
        if (arg->empty() && hadCode) continue;
        args.push_back(*arg);
    }
    return args;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A program named without a folder is looked up on PATH, as the desktop would.
std::string FindProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const std::string path = Env("PATH");
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find(':', pos);
        if (end == std::string::npos) end = path.size();
        const std::string dir = path.substr(pos, end - pos);
        pos = end + 1;
        if (dir.empty() || dir[0] != '/') continue;
        const std::string candidate = WithoutTrailingSlashes(dir) + "/" + program;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return program;
}

// Quotes an argument so that a POSIX-shell style word splitter gives it back unchanged.
std::string QuoteArgument(const std::string& arg) {
    const bool plain = !arg.empty() && std::all_of(arg.begin(), arg.end(), [](unsigned char c) {
        return std::isalnum(c) || std::string("_@%+=:,./-").find(static_cast<char>(c)) != std::string::npos ||
               c >= 0x80;
    });
    if (plain) return arg;
    std::string out = "'";
    for (const char c : arg) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

void CollectShortcutFiles(const std::string& dir, std::vector<std::string>* out) {
    DIR* handle = opendir(dir.c_str());
    if (!handle) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(handle)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;  // hidden, and "." and ".."
        names.push_back(name);
    }
    closedir(handle);
    std::sort(names.begin(), names.end());

    std::vector<std::string> subdirs;
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            subdirs.push_back(path);
            continue;
        }
        if (!EndsWith(name, kSuffix)) continue;
        if (S_ISLNK(st.st_mode) && (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) continue;
        if (S_ISREG(st.st_mode)) out->push_back(path);
    }
    for (const std::string& sub : subdirs) CollectShortcutFiles(sub, out);
}

}  // namespace

std::vector<std::string> StartMenuRoots() {
    std::vector<std::string> roots;
    std::string dataHome = Env("XDG_DATA_HOME");
    if (dataHome.empty() || dataHome[0] != '/') {
        const std::string home = Env("HOME");
        dataHome = home.empty() ? "" : WithoutTrailingSlashes(home) + "/.local/share";
    }
    if (!dataHome.empty()) roots.push_back(WithoutTrailingSlashes(dataHome) + "/applications");

    std::string dataDirs = Env("XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share/:/usr/share/";
    size_t pos = 0;
    while (pos <= dataDirs.size()) {
        size_t end = dataDirs.find(':', pos);
        if (end == std::string::npos) end = dataDirs.size();
        const std::string dir = dataDirs.substr(pos, end - pos);
        pos = end + 1;
        if (dir.empty() || dir[0] != '/') continue;
        const std::string base = WithoutTrailingSlashes(dir);
        roots.push_back((base == "/" ? "" : base) + "/applications");
    }
    return roots;
}

std::vector<std::string> FindShortcutFiles(const std::string& root) {
    std::vector<std::string> files;
    CollectShortcutFiles(WithoutTrailingSlashes(root), &files);
    return files;
}

ShortcutTarget ResolveShortcut(const std::string& shortcutPath) {
    ShortcutTarget result;
    const auto text = ReadEntryFile(shortcutPath);
    if (!text) return result;
    const EntryKeys keys = ParseEntry(*text);
    result.name = keys.chineseName && !keys.chineseName->empty() ? *keys.chineseName : keys.name.value_or("");
    result.shown = ShownByMenu(keys);
    result.terminal = IsTrue(keys.terminal);
    if (keys.path) result.workingDir = *keys.path;
    if (!keys.exec) return result;
    const auto args = SplitExec(*keys.exec);
    if (!args || args->empty() || (*args)[0].empty()) return result;
    result.target = FindProgram((*args)[0]);
    for (size_t i = 1; i < args->size(); ++i) {
        if (!result.arguments.empty()) result.arguments += ' ';
        result.arguments += QuoteArgument((*args)[i]);
    }
    return result;
}

}  // namespace platform
