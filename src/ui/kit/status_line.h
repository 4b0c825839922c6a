// One line of muted text along the bottom of a page, drawn by the window itself. A new text only
// repaints the line: a native label would have the whole window laid out again at every change
// (a search keystroke changes it each time). Its height follows the tallest text it has shown.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

class wxStaticText;

class StatusLine : public wxWindow {
public:
    explicit StatusLine(wxWindow* parent);
    ~StatusLine() override;

    bool AcceptsFocus() const override { return false; }
    // Drawn as it is ("&" included).
    void SetText(const wxString& text);
    const wxString& Text() const { return text_; }

protected:
    wxSize DoGetBestSize() const override { return GetMinSize(); }

private:
    int NativeLabelHeight(const wxString& text);
    void OnPaint(wxPaintEvent& event);

    wxString text_;
    int tallestText_ = 0;              // the height of the tallest text shown, as the DC measures it
    wxStaticText* measure_ = nullptr;  // hidden, only measured
};
