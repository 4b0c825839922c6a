// Running the desktop's command-line tools: always an argument vector, never a shell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct _GError GError;

namespace platform::linux_tools {

// The errno code behind a failed spawn, for SystemMessage.
uint32_t SpawnErrorCode(const GError* error);

// The tool's full path when it is on PATH.
std::optional<std::string> Find(const char* name);

struct ToolRun {
    bool ok = false;     // started and exited with status 0
    std::string output;  // standard output
    std::string detail;  // why not: standard error's first line, or the start failure
};
// Runs argv (argv[0] a full path) and waits for it.
ToolRun Run(const std::vector<std::string>& argv);

// Runs a tool found on PATH and waits; a missing tool gives "系统未安装 NAME。".
ToolRun RunNamed(const char* name, std::vector<std::string> arguments);

// Starts argv without waiting; false when it could not start.
bool Start(const std::vector<std::string>& argv);

}  // namespace platform::linux_tools
