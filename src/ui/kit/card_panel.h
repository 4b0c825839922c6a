// The rounded card on which pages and dialogs group their content: a fill, an optional thin
// border and an optional soft shadow. Children are added with sizers.
#pragma once

#include <wx/panel.h>

class CardPanel : public wxPanel {
public:
    // An invalid border colour draws no border. radius is in DIP.
    CardPanel(wxWindow* parent, const wxColour& background, const wxColour& border, int radius,
              bool shadow);
    ~CardPanel() override;

private:
    void OnPaint(wxPaintEvent& event);

    wxColour background_;
    wxColour border_;
    int radius_;
    bool shadow_;
};
