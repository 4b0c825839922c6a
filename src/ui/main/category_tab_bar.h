// The owner-drawn strip of pill-shaped category tabs above the app pages, with an add button and,
// when the tabs do not fit, a scroll button at each end. It knows labels and indices only and
// reports selection, add, context-menu and reorder requests through callbacks. While it has the
// keyboard focus (Left and Right select), a ring around the selected tab shows so.
#pragma once

#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include <wx/colour.h>
#include <wx/control.h>

#include "ui/kit/held_bitmap.h"
#include "ui/kit/theme.h"
#include "ui/kit/window_bitmap.h"
#include "ui/main/tab_layout.h"

class PaintText;
class wxGCDC;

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
    void DrawNavButton(wxDC& dc, const wxRect& rect, bool pointsLeft, bool hovered, bool enabled);
    // Copies what draw draws in rect (a pill, a button) from its picture, drawn at the first
    // paint of each kind and look (kind) and size: the rounded shapes cost the most of the bar.
    void DrawChrome(wxDC& paintDc, wxGCDC& dc, int kind, const wxRect& rect,
                    const std::function<void(wxDC&, const wxRect&)>& draw);
    // How a tab looks: its pill's fill and outline (the bar's background for none) and its
    // label's ink.
    struct TabLook {
        wxColour fill = ThemeBackground, outline = ThemeBackground, ink = ThemeTextMuted;
        int image = 0;  // the look's index in MeasuredLabel::images
    };
    // A tab's pill, focus ring and label.
    void DrawTab(wxDC& paintDc, wxGCDC& dc, PaintText& text, int index, bool focused, const WindowScale& scale);
    void DrawLabel(wxDC& paintDc, wxGCDC& dc, PaintText& text, int index, const TabLook& look,
                   const WindowScale& scale);
    // The bar between two tabs where a dragged tab would go.
    void DrawDropBar(wxGCDC& dc);
    // The scroll buttons, while the tabs do not fit, and the add button.
    void DrawButtons(wxDC& paintDc, wxGCDC& dc);
    void MeasureLabels();
    struct MeasuredLabel;
    // The label's measures, made with dc the first time (dc null: the control's own).
    MeasuredLabel& Measured(const wxString& label, wxDC* dc);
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
    // Each label's width and, for the last width it was drawn in, its shortened text, that
    // text's size and its images on the fill of each look of a tab (plain, selected, drop target,
    // hovered), made at their first paint and copied after that. Kept over SetTabs: a search and
    // its end show the same labels again.
    struct MeasuredLabel {
        int width = -1;
        int shownFor = -1;  // the width the shortened text was made for
        wxString shown;
        wxSize shownExtent;
        DrawnPicture images[4];
        WindowScale imagesScale;
    };
    std::map<wxString, MeasuredLabel> measured;
    std::map<std::tuple<int, int, int>, DrawnPicture> chrome;  // by kind, width and height
    WindowScale chromeScale;
    std::vector<wxRect> tabRects;
    wxRect addButtonRect;
    wxRect scrollLeftRect;
    wxRect scrollRightRect;
    wxRect viewportRect;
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
    int maxScroll = 0;
    int pressedIndex = -1;
    int dropIndex = -1;
    wxPoint pressPoint{0, 0};
    bool tabDragging = false;
    bool dropAfter = false;
};
