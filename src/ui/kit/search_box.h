// A rounded input frame of fixed height around the toolkit's borderless search control. It draws
// the field and its focus colour; users talk to the inner control directly.
#pragma once

#include <wx/panel.h>

class wxSearchCtrl;

class SearchBox : public wxPanel {
public:
    SearchBox(wxWindow* parent, int height);
    ~SearchBox() override;

    wxSearchCtrl* GetSearchCtrl() const { return search_; }
    // True while the focused window is the box or any window inside it.
    bool HasFocusInside() const;
    // Applies the height again, after the display scaling may have changed.
    void RefreshHeight();

private:
    void OnPaint(wxPaintEvent& event);

    wxSearchCtrl* search_;
    int height_;
};
