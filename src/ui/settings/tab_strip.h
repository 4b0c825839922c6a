// The settings dialog's tab bar: a row of owner-drawn pill labels, one selected, on the
// parent's background. It knows no pages; the owner switches them from the change callback,
// which only clicks and the Left and Right keys call.
#pragma once

#include <functional>
#include <vector>

#include <wx/control.h>

class TabStrip : public wxControl {
public:
    explicit TabStrip(wxWindow* parent);
    ~TabStrip() override;

    void SetTabs(const std::vector<wxString>& labels);
    void SetOnChange(std::function<void(int)> callback);
    // Clamped to the tabs; the callback is not called.
    void SetSelection(int index);
    int GetSelection() const { return selection; }
    int GetHoverTab() const { return hoverTab; }
    // Client rectangles of the tabs as last laid out.
    const std::vector<wxRect>& GetTabRects() const { return tabRects; }

private:
    void Relayout();
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);

    std::vector<wxString> tabs;
    std::vector<wxRect> tabRects;
    std::function<void(int)> onChange;
    int selection = 0;
    int hoverTab = -1;
};
