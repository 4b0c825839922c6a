// The program's own push button: owner-drawn and rounded, filled accent (primary) or outlined
// white (secondary), normal or small, showing its label or a small glyph. A click, Enter or
// Space sends wxEVT_BUTTON with the button's id.
#pragma once

#include <wx/control.h>

#include "ui/kit/button_metrics.h"
#include "ui/kit/owner_drawn.h"

class wxDialog;

class CardButton : public wxControl {
public:
    CardButton(wxWindow* parent, wxWindowID id, const wxString& label, ButtonVariant variant, ButtonSize size,
               ButtonGlyph glyph);
    ~CardButton() override;

    bool Enable(bool enable = true) override;
    // Changes the shown label (the toolkit's own label setter does not).
    void SetText(const wxString& label);
    const wxString& Text() const { return label_; }

protected:
    // The minimum size is the best size (wxMSW would report a default item size).
    wxSize DoGetBestSize() const override { return GetMinSize(); }

private:
    void UpdateSize();
    void EmitClick();
    void OnPaint(wxPaintEvent& event);

    wxString label_;
    ButtonVariant variant_;
    ButtonSize size_;
    ButtonGlyph glyph_;
    PushButtonInput input_;
};

// Makes Esc in dialog do what its escape id says also when the button of that id is a CardButton
// (the toolkit's own Esc clicks only a native button): Esc clicks the enabled, shown CardButton of
// the escape id (for wxID_ANY: of wxID_CANCEL, else of the affirmative id). Without one, Esc is the
// toolkit's as before.
void EscapeClicksCardButton(wxDialog& dialog);
