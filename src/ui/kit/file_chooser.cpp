#include "ui/kit/file_chooser.h"

#include <utility>

#include <wx/filedlg.h>

namespace {

FileChooserAnswer& TestAnswer() {
    static FileChooserAnswer answer;
    return answer;
}

}  // namespace

std::optional<wxString> ChooseFile(wxWindow* parent, const FileChooserRequest& request) {
    if (TestAnswer()) return TestAnswer()(request);
    wxFileDialog dialog(parent, request.title, request.folder, request.name, request.wildcard, request.style);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.GetPath();
}

void SetFileChooserAnswerForTesting(FileChooserAnswer answer) { TestAnswer() = std::move(answer); }
