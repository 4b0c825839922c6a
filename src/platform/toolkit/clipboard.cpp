// The clipboard through the toolkit, the same on every system.
#include "platform/clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/log.h>

namespace platform {

// The toolkit's own error box stays away: a clipboard held by another program is an answer here
// (no text, a failed write), and the caller says what it means.
ClipboardWrite WriteClipboardText(const std::string& text) {
    // Text that is no UTF-8 converts to nothing, and a NUL would end the text there: neither
    // replaces what the clipboard holds.
    const wxString converted = wxString::FromUTF8(text);
    if ((converted.empty() && !text.empty()) || text.find('\0') != std::string::npos)
        return ClipboardWrite::WriteFailed;
    const wxLogNull quiet;
    if (!wxTheClipboard->Open()) return ClipboardWrite::OpenFailed;
    const bool written = wxTheClipboard->SetData(new wxTextDataObject(converted));
    wxTheClipboard->Close();
    return written ? ClipboardWrite::Ok : ClipboardWrite::WriteFailed;
}

ClipboardContent ReadClipboard() {
    const wxLogNull quiet;
    if (!wxTheClipboard->Open()) return {};
    ClipboardContent content{ClipboardState::NoText, {}};
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        // On Windows the formats show while another program holds the clipboard, but the text
        // can't be had: no answer, not "no text".
        wxTextDataObject data;
        content = wxTheClipboard->GetData(data) ? ClipboardContent{ClipboardState::Text, data.GetText().utf8_string()}
                                                : ClipboardContent{};
    }
    wxTheClipboard->Close();
    return content;
}

}  // namespace platform
