// The parameter form of one trigger or action: one row per field of its schema, filled from a
// configuration map, read back as one and checked. Window fields carry a picker of the other
// programs' windows, each option's value the window's handle in decimal.
#pragma once

#include <functional>
#include <vector>

#include <wx/panel.h>

#include "automation/config.h"

class HotkeyCtrl;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

class AutomationConfigPanel : public wxPanel {
public:
    AutomationConfigPanel(wxWindow* parent, const std::vector<ConfigField>& fields, const ConfigMap& values);
    ~AutomationConfigPanel() override;

    // Trimmed values by key; empty texts, unset hotkeys and unselected choices are left out, a
    // check box is always "1" or "0".
    ConfigMap GetValues() const;
    // False with the message of the first failing field, and that field's control in failed
    // (when given), for the focus.
    bool Validate(wxString& message, wxWindow** failed = nullptr) const;
    // The control of the field with the key, or null.
    wxWindow* ControlFor(const std::string& key) const;
    // Called after each change of a value: typed, chosen, ticked, captured or browsed for.
    void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    friend struct ConfigPanelProbe;
    // One row: the schema's field (a Window field's options are the picker's current items) and
    // the control of its kind.
    struct FieldControl {
        ConfigField field;
        wxTextCtrl* text = nullptr;
        wxChoice* choice = nullptr;
        wxCheckBox* check = nullptr;
        HotkeyCtrl* hotkey = nullptr;
    };

    static wxWindow* ControlOf(const FieldControl& row);
    // The row's value as GetValues yields it; false when the row has no control.
    bool RowValue(const FieldControl& row, std::string* value) const;
    // The hints that follow a choice, for the choices made now.
    void ShowHints();
    void OnBrowse(size_t row);
    void OnRefreshWindows(size_t row);
    void Changed() const {
        if (onChange_) onChange_();
    }

    std::vector<FieldControl> rows_;
    std::function<void()> onChange_;
};

// Lists the other programs' windows in the picker and selects keep's window (or the lost-window
// item when keep names none of them, or the first item).
void RefreshWindowChoice(wxChoice* choice, std::vector<ConfigOption>& options, const std::string& keep);
