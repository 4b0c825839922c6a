// Choosing one file to open or save, or a folder, through the system's choosers: every chooser of
// the program goes through here. The file chosen is the chooser's full path: a name typed with a
// folder of its own ("../out.md", "/tmp/x.json") is as much the user's choice as a file clicked in
// the list, and never lands in the folder shown. A chooser given no folder opens where the system
// would choose (platform/chooser_folder.h), never in the folder the program was started from.
#pragma once

#include <functional>
#include <optional>

#include <wx/string.h>

class wxWindow;

struct FileChooserRequest {
    wxString title;
    wxString folder;    // where the chooser opens; empty: the system's choice
    wxString name;      // the name it proposes
    wxString wildcard;  // the toolkit's "label|pattern|..." form
    long style = 0;     // wxFD_OPEN or wxFD_SAVE with their flags
};

// The chosen file's full path, or nothing when the user cancelled.
std::optional<wxString> ChooseFile(wxWindow* parent, const FileChooserRequest& request);
// An existing folder, or nothing when the user cancelled; folder as in FileChooserRequest.
std::optional<wxString> ChooseFolder(wxWindow* parent, const wxString& title, const wxString& folder);

// Tests answer the file chooser in the user's place while an answer is set, given the request with
// the folder the chooser would open in; an empty function shows the chooser again.
using FileChooserAnswer = std::function<std::optional<wxString>(const FileChooserRequest& request)>;
void SetFileChooserAnswerForTesting(FileChooserAnswer answer);
