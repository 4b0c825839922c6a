// The texts that tell, while a restore or an import is staged, that the program still runs on the
// data the next start replaces: one line for the main window, and the longer form for the data
// page, which also says how to end the program.
#pragma once

#include <wx/string.h>

#include "store/chosen_file_check.h"

wxString StagedChangeNotice(const StagedChange& change);
// toTray: closing the window only hides it to the notification area.
wxString StagedChangeDetails(const StagedChange& change, bool toTray);
