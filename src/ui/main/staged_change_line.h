// The main window's line under its workspaces, in every one of them: while a restore or an import
// of this run waits for the next start, it says that what is written until then is replaced
// (closing the window only hides it, so the user may take the program for ended). Hidden while
// nothing is staged.
#pragma once

#include "ui/kit/status_line.h"

class StagedChangeLine : public StatusLine {
public:
    explicit StagedChangeLine(wxWindow* parent);

    // Shows what is staged now, or hides the line; the parent is laid out again when that changes.
    void ShowWhatIsStaged();
};
