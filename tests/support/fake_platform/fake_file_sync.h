// Fake disk flushes: every flushed path in order, as "file:" or "folder:" plus the path, and a
// file flush that can be made to fail.
#pragma once

#include <string>
#include <vector>

namespace fake_platform {

const std::vector<std::string>& Flushes();
void FailFileFlushes(bool fail);
void ResetFlushes();

}  // namespace fake_platform
