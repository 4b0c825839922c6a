// The clipboard through the toolkit, the same on every system.
#include "platform/clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace platform {

ClipboardWrite WriteClipboardText(const std::string& text) {
    if (!wxTheClipboard->Open()) return ClipboardWrite::OpenFailed;
    const bool written = wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Close();
    return written ? ClipboardWrite::Ok : ClipboardWrite::WriteFailed;
}

std::optional<std::string> ReadClipboardText() {
    if (!wxTheClipboard->Open()) return std::nullopt;
    std::optional<std::string> text;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = data.GetText().utf8_string();
    }
    wxTheClipboard->Close();
    return text;
}

}  // namespace platform
