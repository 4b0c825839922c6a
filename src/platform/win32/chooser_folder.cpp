#include "platform/chooser_folder.h"

namespace platform {

// Given no folder, the system's chooser opens where this program last chose a file, else in
// Documents.
std::string ChooserStartFolder(const std::string&) { return std::string(); }

}  // namespace platform
