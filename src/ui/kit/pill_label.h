// A rounded text badge: style 0 accent (bold text on the soft accent), any other style neutral.
// It never takes the keyboard focus.
#pragma once

#include <wx/control.h>

class PillLabel : public wxControl {
public:
    PillLabel(wxWindow* parent, const wxString& text, int style);
    ~PillLabel() override;

    bool AcceptsFocus() const override { return false; }
    void SetText(const wxString& text);

protected:
    // The minimum size is the best size (wxMSW would report a default item size).
    wxSize DoGetBestSize() const override { return GetMinSize(); }

private:
    void UpdateSize();
    void OnPaint(wxPaintEvent& event);

    wxString text_;
    int style_;
};
