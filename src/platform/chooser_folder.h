// The folder a file or folder chooser opens in when the program names none. Windows' chooser
// makes that choice itself (the folder last used, else Documents); on Linux GTK's would open the
// folder the program was started from, so the same choice is made here.
#pragma once

#include <string>

namespace platform {

// lastUsed (UTF-8): the folder of the last file or folder chosen in this run, empty before the
// first. Windows: always empty, the system's choice. Linux: lastUsed while it is a folder, else
// the user's documents folder (XDG_DOCUMENTS_DIR) when there is one, else the home folder.
std::string ChooserStartFolder(const std::string& lastUsed);

}  // namespace platform
