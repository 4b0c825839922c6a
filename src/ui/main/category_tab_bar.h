// The owner-drawn strip of pill-shaped category tabs above the app pages, with an add button and,
// when the tabs do not fit, a scroll button at each end. It knows labels and indices only and
// reports selection, add, context-menu and reorder requests through callbacks. While it has the
// keyboard focus (Left and Right select), a ring around the selected tab shows so. Its geometry
// is tab_layout's, its painting tab_paint's.
#pragma once

#include <functional>
#include <vector>

#include <wx/control.h>

#include "ui/main/tab_layout.h"
#include "ui/main/tab_paint.h"

class CategoryTabBar : public wxControl {
public:
    explicit CategoryTabBar(wxWindow* parent);
    ~CategoryTabBar() override;

    // Replaces the labels; keeps the selection when it is still valid. Calls no callback.
    void SetTabs(const std::vector<wxString>& labels);
    // Clamped to the tabs; calls no callback.
    void SetSelection(int index);
    int GetSelection() const { return selection; }
    // The tab an app tile is being dragged onto, -1 for none.
    void SetDropHighlight(int index);
    int HitTestScreen(const wxPoint& screenPoint) const;
    int HitTest(const wxPoint& clientPoint) const;

    void SetOnSelect(std::function<void(int)> callback);
    void SetOnAdd(std::function<void()> callback);
    void SetOnContextMenu(std::function<void(int, const wxPoint&)> callback);
    void SetOnReorder(std::function<void(int from, int to, bool after)> callback);
    void RefreshHeight();

private:
    void LayoutTabs();
    void EnsureSelectionVisible();
    void ScrollBy(int delta);
    void UpdateDropTarget(const wxPoint& p);
    void MeasureLabels();
    void ResetPress();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);

    std::vector<wxString> tabs;
    std::vector<int> labelWidths;  // measured with the control's font
    TabStripPainter painter{*this};
    TabStripLayout strip;  // its scroll offset is scrollOffset's, clamped
    std::function<void(int)> onSelect;
    std::function<void()> onAdd;
    std::function<void(int, const wxPoint&)> onContextMenu;
    std::function<void(int, int, bool)> onReorder;
    int selection = 0;
    int hoverIndex = -1;
    int dropHighlight = -1;
    bool hoverAdd = false;
    bool hoverLeft = false;
    bool hoverRight = false;
    int scrollOffset = 0;
    int pressedIndex = -1;
    int dropIndex = -1;
    wxPoint pressPoint{0, 0};
    bool tabDragging = false;
    bool dropAfter = false;
};
