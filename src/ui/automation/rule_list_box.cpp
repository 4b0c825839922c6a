/*
 * Shows the automation rules as cards of differing height. SetRules stores the rules and resets
 * the row count; the two overrides then measure and draw a row by its index into that same vector.
 * The words on a card come from MakeRuleCardTexts, so what is left here is fonts, colours and
 * positions.
 */
#include "ui/automation/rule_list_box.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/dc.h>

#include "ui/automation/rule_list_text.h"
#include "ui/kit/theme.h"

namespace {

// Failures are drawn in this red, which is none of the theme's colours.
const wxColour kFailureRed(192, 57, 43);
// Names and summaries are the user's text: an "&" in them is a character, not a mnemonic.
constexpr int kEllipsizeFlags = wxELLIPSIZE_FLAGS_EXPAND_TABS;

}  // namespace

AutomationListBox::AutomationListBox(wxWindow* parent) : RowListBox(parent) {
    const RowFonts fonts = MakeRowFonts(GetFont());
    nameFont_ = fonts.title;
    metaFont_ = fonts.meta;
    badgeFont_ = fonts.badge;
}

AutomationListBox::~AutomationListBox() = default;

void AutomationListBox::SetRules(std::vector<AutomationRule> rules) {
    rules_ = std::move(rules);
    // Counted after the move, so the number of rows matches the vector that measuring and drawing
    // index.
    ResetRows(rules_.size());
}

wxCoord AutomationListBox::OnMeasureItem(size_t n) const {
    // Two lines under the name end within 84 DIP; a third one starts at 76 DIP and needs the 102
    // DIP card.
    return FromDIP(n < rules_.size() && RuleCardIsTall(rules_[n]) ? 102 : 84);
}

void AutomationListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    if (n >= rules_.size()) return;
    const RuleCardTexts texts = MakeRuleCardTexts(rules_[n]);
    const int left = rect.x + FromDIP(18);
    const int top = rect.y + FromDIP(12);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(*wxTRANSPARENT_PEN);

    // The badge goes first: its width follows its text, and its left edge decides where the name
    // must stop.
    dc.SetFont(badgeFont_);
    const wxSize badgeText = dc.GetTextExtent(texts.badge);
    const int badgeWidth = badgeText.x + FromDIP(16);
    const int badgeHeight = FromDIP(22);
    const int badgeLeft = rect.x + rect.width - 1 - FromDIP(17) - badgeWidth;
    dc.SetBrush(wxBrush(texts.enabled ? ThemeAccentSoft : ThemeSurfaceAlt));
    dc.DrawRoundedRectangle(badgeLeft, top, badgeWidth, badgeHeight, badgeHeight / 2);
    dc.SetTextForeground(texts.enabled ? ThemeAccentText : ThemeTextMuted);
    dc.DrawText(texts.badge, badgeLeft + FromDIP(16) / 2, top + (badgeHeight - badgeText.y) / 2);

    dc.SetFont(nameFont_);
    dc.SetTextForeground(ThemeText);
    // The floor of 20 DIP keeps the width positive when a narrow row leaves no room beside the
    // badge.
    const int nameWidth = std::max(FromDIP(20), badgeLeft - left - FromDIP(8));
    dc.DrawText(wxControl::Ellipsize(texts.name, dc, wxELLIPSIZE_END, nameWidth, kEllipsizeFlags), left,
                top - FromDIP(1));

    dc.SetFont(metaFont_);
    const int lineWidth = std::max(FromDIP(20), rect.width - FromDIP(36));
    const auto line = [&](const wxString& text, const wxColour& colour, int y) {
        dc.SetTextForeground(colour);
        dc.DrawText(wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, lineWidth, kEllipsizeFlags), left,
                    rect.y + FromDIP(y));
    };
    line(texts.summary, ThemeTextMuted, 41);
    if (!texts.lastRun.empty()) line(texts.lastRun, texts.failed ? kFailureRed : ThemeTextMuted, 58);
    // Without a last run the next run moves up to 58 and leaves no gap. With both it goes to 76,
    // which is the case RuleCardIsTall reports.
    if (!texts.nextRun.empty()) line(texts.nextRun, ThemeAccentText, texts.lastRun.empty() ? 58 : 76);
}
