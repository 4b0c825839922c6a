// The rule cards as painted: the row heights of three- and four-line cards, the state badge's
// fill, the red last-run line of a failure, hover rows reset when the rules are replaced, and
// names and summaries with "&" cut like any other text.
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

// The toolkit's cut with its default flags takes "&" for a mnemonic: a name whose cut ends at one
// tripped an assertion and came out as almost nothing.
TEST_F(AutomationRuleListBox, NamesWithAnAmpersandAreCutLikeAnyText) {
    auto* list = Place(new AutomationListBox(host), wxSize(360, 200), wxPoint(0, 0));
    const std::string names[] = {std::string(29, 'a') + "&" + std::string(200, 'b'), std::string(200, 'a') + "&",
                                 std::string(200, 'a') + " &&", "R&D &"};
    for (const std::string& name : names) {
        AutomationRule rule = Card(true, "", "");
        rule.name = name;
        rule.action_type = "run_command";
        rule.action_config = {{"command", name}};
        list->SetRules({rule});
        list->SetSelection(wxNOT_FOUND);
        const wxImage shot = guitest::CaptureClient(list);
        if (name.size() < 20) continue;
        // Ink in the right half of the name's line: the cut name reaches across the card.
        const wxRect r = list->GetItemRect(0);
        const wxRect nameRight(r.x + r.width / 2, r.y + list->FromDIP(10), r.width / 4, list->FromDIP(20));
        EXPECT_GT(guitest::CountPixelsNear(shot, nameRight, ThemeText, 60), 0) << name.substr(0, 40);
    }
}

}  // namespace
