// The rule cards as painted: the row heights of three- and four-line cards, the state badge's
// fill, the red last-run line of a failure, and hover rows reset when the rules are replaced.
#include <vector>

#include "kit_fixture.h"
#include "ui/automation/rule_list_box.h"

namespace {

const wxColour kFailureRed(192, 57, 43);

AutomationRule Card(bool enabled, const char* lastStatus, const char* nextRun) {
    AutomationRule rule;
    rule.name = "Rule";
    rule.enabled = enabled;
    rule.trigger_type = "startup";
    rule.action_type = "show_main";
    rule.last_status = lastStatus;
    rule.last_run_at = "2026-12-19 08:00:00";
    rule.last_error = "failed";
    rule.next_run_text = nextRun;
    return rule;
}

class AutomationRuleListBox : public kittest::KitFrame {};

TEST_F(AutomationRuleListBox, HeightsBadgesAndTheFailureLine) {
    auto* list = Place(new AutomationListBox(host), wxSize(520, 380), wxPoint(0, 0));
    list->SetRules({Card(true, "", "2026-12-19 09:00:00"), Card(false, "error", "2026-12-19 09:00:00"),
                    Card(true, "success", "")});
    list->SetSelection(wxNOT_FOUND);
    const std::vector<int> heights = {list->GetItemRect(0).height, list->GetItemRect(1).height,
                                      list->GetItemRect(2).height};
    EXPECT_EQ(heights, (std::vector<int>{list->FromDIP(84), list->FromDIP(102), list->FromDIP(84)}));

    const wxImage shot = guitest::CaptureClient(list);
    // The badge's middle, just inside its left end: 17 DIP from the right edge less its width.
    const auto badgeFill = [&](int row) {
        const wxRect r = list->GetItemRect(row);
        const int right = r.x + r.width - 1 - list->FromDIP(17);
        return guitest::PixelAt(shot, right - list->FromDIP(3), r.y + list->FromDIP(12 + 11));
    };
    EXPECT_TRUE(guitest::ColourNear(badgeFill(0), ThemeAccentSoft)) << guitest::ColourText(badgeFill(0));
    EXPECT_TRUE(guitest::ColourNear(badgeFill(1), ThemeSurfaceAlt)) << guitest::ColourText(badgeFill(1));
    // The failure's last-run line is red; a success's is muted.
    const auto redIn = [&](int row) {
        const wxRect r = list->GetItemRect(row);
        return guitest::CountPixelsNear(shot, wxRect(r.x, r.y + list->FromDIP(58), r.width, list->FromDIP(14)),
                                        kFailureRed, 40);
    };
    EXPECT_GT(redIn(1), 0);
    EXPECT_EQ(redIn(2), 0);

    kittest::SendMouse(list, wxEVT_MOTION, wxPoint(30, list->FromDIP(90)));
    EXPECT_EQ(list->HoverRow(), 1);
    list->SetRules({Card(true, "", "")});
    EXPECT_EQ(list->HoverRow(), -1);
}

}  // namespace
