/*
 * Runs the system's file and folder choosers modally and remembers, for this run, the folder of
 * the last accepted choice. Both resolve where they open through StartFolder, and a cancelled one
 * leaves the remembered folder as it was.
 */
#include "ui/kit/file_chooser.h"

#include <utility>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "core/wx_text.h"
#include "platform/chooser_folder.h"

namespace {

FileChooserAnswer& TestAnswer() {
    static FileChooserAnswer answer;
    return answer;
}

// The folder of the last file or folder chosen in this run.
wxString& LastFolder() {
    static wxString folder;
    return folder;
}

// A folder asked for is used unchanged; an empty one is worked out from the last folder, itself
// empty until a first choice.
wxString StartFolder(const wxString& asked) {
    return asked.empty() ? U(platform::ChooserStartFolder(LastFolder().utf8_string())) : asked;
}

}  // namespace

std::optional<wxString> ChooseFile(wxWindow* parent, const FileChooserRequest& request) {
    FileChooserRequest shown = request;
    shown.folder = StartFolder(request.folder);
    std::optional<wxString> chosen;
    if (TestAnswer()) {
        chosen = TestAnswer()(shown);
    } else {
        wxFileDialog dialog(parent, shown.title, shown.folder, shown.name, shown.wildcard, shown.style);
        if (dialog.ShowModal() == wxID_OK) chosen = dialog.GetPath();
    }
    // A test's answer passes here too, so it moves the next start folder as a user's choice would.
    // The volume flag keeps the drive on Windows: C:\a\b.txt leaves C:\a.
    if (chosen) LastFolder() = wxFileName(*chosen).GetPath(wxPATH_GET_VOLUME);
    return chosen;
}

std::optional<wxString> ChooseFolder(wxWindow* parent, const wxString& title, const wxString& folder) {
    wxDirDialog dialog(parent, title, StartFolder(folder), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    LastFolder() = dialog.GetPath();
    return dialog.GetPath();
}

void SetFileChooserAnswerForTesting(FileChooserAnswer answer) { TestAnswer() = std::move(answer); }
