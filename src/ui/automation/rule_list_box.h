// The rule list of the automation page: one card per rule with its state badge, its name, a
// summary of trigger and action, and its last and next run. It only shows the rules it is given.
#pragma once

#include <vector>

#include <wx/font.h>

#include "store/automation_rule.h"
#include "ui/kit/row_list_box.h"

class AutomationListBox : public RowListBox {
public:
    explicit AutomationListBox(wxWindow* parent);
    ~AutomationListBox() override;

    // Replaces the rows; the caller selects again, no selection event is sent.
    void SetRules(std::vector<AutomationRule> rules);
    const std::vector<AutomationRule>& Rules() const { return rules_; }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    std::vector<AutomationRule> rules_;
    wxFont nameFont_;
    wxFont metaFont_;
    wxFont badgeFont_;
};
