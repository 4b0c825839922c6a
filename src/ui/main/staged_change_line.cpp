/*
 * Mirrors the staged change of this run in a status line that starts hidden; ShowWhatIsStaged
 * reads the state afresh on each call.
 */
#include "ui/main/staged_change_line.h"

#include "platform/balloon.h"
#include "store/chosen_file_check.h"
#include "ui/kit/staged_change_text.h"
#include "ui/kit/theme.h"

StagedChangeLine::StagedChangeLine(wxWindow* parent) : StatusLine(parent) {
    SetForegroundColour(ThemeWarningText);
    SetName("stagedChange");
    Hide();
}

void StagedChangeLine::ShowWhatIsStaged() {
    const std::optional<StagedChange> staged = StagedThisRun();
    SetText(staged ? StagedChangeNotice(*staged) : wxString());
    if (staged) SetToolTip(StagedChangeDetails(*staged, platform::NotificationAreaAvailable()));
    else UnsetToolTip();
    // When visibility stays the same, the new text and tooltip suffice and the parent is not laid
    // out again.
    if (staged.has_value() == IsShown()) return;
    Show(staged.has_value());
    if (GetParent()) GetParent()->Layout();
}
