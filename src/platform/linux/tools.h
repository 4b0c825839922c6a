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
    uint32_t code = 0;   // 0 when it started and exited with status 0, else why not
    std::string output;  // standard output
};
// Runs argv (argv[0] a full path) and waits for it in the calling thread, for as long as it takes:
// a tool may wait on a desktop service (the sound server, logind, polkit's password box), so it
// is called from work handed to AwaitOffTheWindow, whose limit kills it. A non-zero exit, or
// being killed, is kErrorToolFailed.
ToolRun Run(const std::vector<std::string>& argv);

// Runs a tool found on PATH and waits as Run does; a missing tool gives the code given.
uint32_t RunNamed(const char* name, std::vector<std::string> arguments, uint32_t missing);

// Starts argv without waiting; false when it could not start.
bool Start(const std::vector<std::string>& argv);

}  // namespace platform::linux_tools
