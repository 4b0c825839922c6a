// How the category tab strip is drawn, apart from the control's input and state: the pills and
// their labels, the focus ring, the bar where a dragged tab would go, the scroll buttons and the
// add button. The rounded shapes and the labels are copied from pictures made at their first
// paint of each look and size: they cost the most of the strip.
#pragma once

#include <compare>
#include <functional>
#include <map>
#include <vector>

#include <wx/colour.h>
#include <wx/string.h>

#include "ui/kit/held_bitmap.h"
#include "ui/kit/theme.h"
#include "ui/kit/window_bitmap.h"
#include "ui/main/tab_layout.h"

class PaintText;
class wxAutoBufferedPaintDC;
class wxDC;
class wxGCDC;
class wxWindow;

// What the strip shows at one paint.
struct TabStripView {
    const std::vector<wxString>& tabs;
    const TabStripLayout& layout;
    int selection = 0;
    int hoverIndex = -1;     // the tab under the pointer
    int dropHighlight = -1;  // the tab an app tile is dragged onto
    bool hoverAdd = false;
    bool hoverLeft = false;
    bool hoverRight = false;
    bool focused = false;   // the selected tab gets a ring
    int draggedIndex = -1;  // the tab being dragged, -1 for none
    TabDropSlot drop;       // where the dragged tab would go
};

class TabStripPainter {
public:
    // strip: the control drawn on, for its font, scale and sizes.
    explicit TabStripPainter(wxWindow& strip) : strip(strip) {}

    // Each label's width in the strip's font, measured once. The measures of many labels no
    // longer shown (renamed and deleted categories') go first.
    std::vector<int> LabelWidths(const std::vector<wxString>& tabs);
    // The font changed (a new scale): every label is measured and drawn anew.
    void ForgetLabels() { measured.clear(); }
    void Paint(wxAutoBufferedPaintDC& paintDc, const TabStripView& view);

private:
    // The rounded shapes of the strip.
    enum class Chrome { Pill, LeftButton, RightButton, AddButton };
    // What a shape's picture was drawn for: the shape in one look at one size.
    struct ChromeKey {
        Chrome shape = Chrome::Pill;
        int tabLook = 0;       // a pill's: TabLook::image
        bool hovered = false;  // a button's
        bool enabled = true;   // a scroll button's
        int width = 0;
        int height = 0;
        auto operator<=>(const ChromeKey&) const = default;
    };
    // How a tab looks: its pill's fill and outline (the strip's background for none) and its
    // label's ink.
    struct TabLook {
        wxColour fill = ThemeBackground, outline = ThemeBackground, ink = ThemeTextMuted;
        int image = 0;  // the look's index in MeasuredLabel::images
    };
    // Each label's width and, for the last width it was drawn in, its shortened text, that text's
    // size and its images on the fill of each look of a tab (plain, selected, drop target,
    // hovered), made at their first paint and copied after that. Kept over new tabs: a search
    // and its end show the same labels again.
    struct MeasuredLabel {
        int width = -1;
        int shownFor = -1;  // the width the shortened text was made for
        wxString shown;
        wxSize shownExtent;
        DrawnPicture images[4];
        WindowScale imagesScale;
    };

    // The label's measures, made with dc the first time (dc null: the strip's own).
    MeasuredLabel& Measured(const wxString& label, wxDC* dc);
    // Copies what draw draws in rect from its picture, drawn at the first paint of that look
    // (key, whose size is rect's).
    void DrawChrome(wxDC& paintDc, wxGCDC& dc, ChromeKey key, const wxRect& rect,
                    const std::function<void(wxDC&, const wxRect&)>& draw);
    // A tab's pill, focus ring and label.
    void DrawTab(wxDC& paintDc, wxGCDC& dc, PaintText& text, const TabStripView& view, int index,
                 const WindowScale& scale);
    void DrawLabel(wxDC& paintDc, wxGCDC& dc, PaintText& text, const TabStripView& view, int index, const TabLook& look,
                   const WindowScale& scale);
    // The bar between two tabs where a dragged tab would go.
    void DrawDropBar(wxGCDC& dc, const TabStripView& view);
    // The scroll buttons, while the tabs do not fit, and the add button.
    void DrawButtons(wxDC& paintDc, wxGCDC& dc, const TabStripView& view);
    void DrawNavButton(wxDC& dc, const wxRect& rect, bool pointsLeft, bool hovered, bool enabled);

    wxWindow& strip;
    std::map<wxString, MeasuredLabel> measured;
    std::map<ChromeKey, DrawnPicture> chrome;
    WindowScale chromeScale;
};
