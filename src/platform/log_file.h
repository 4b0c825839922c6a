// Appending to a log that several processes write at once, and moving it aside once it has grown.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Appends the bytes to the end of the file at path in one write, creating the file when it is
// missing (Linux: mode 0666, less the umask): what several processes append at once is never
// overwritten or split. A file larger than rotateAbove bytes is first renamed to oldPath,
// replacing that file, by one process at a time; no process writes into a file once it has been
// renamed away, so a rotation loses nothing but the old log it replaces. A file that can't be
// renamed is appended to as it is. False when nothing was written.
bool AppendToLog(const std::string& path, const std::string& oldPath, uint64_t rotateAbove, const std::string& bytes);

}  // namespace platform
