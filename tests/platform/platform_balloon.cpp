// A tray balloon through the real backend: it never reaches the user as a log message, whether
// the desktop shows it or not (a bare X server has no notification service at all).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbndl.h>
#include <wx/icon.h>
#include <wx/log.h>
#include <wx/taskbar.h>

#include "gui_test.h"
#include "platform/balloon.h"
#include "ui/kit/icons.h"

namespace {

class CountingLog : public wxLog {
public:
    int messages = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++messages; }
};

TEST(TrayBalloon, IsShownWithoutAnyLogMessage) {
    wxTaskBarIcon icon;
    icon.SetIcon(wxBitmapBundle(GetAppIcon(32)), "Zendrik");
    auto* log = new CountingLog;
    wxLog* previous = wxLog::SetActiveTarget(log);

    platform::ShowTrayBalloon(reinterpret_cast<uintptr_t>(&icon), "自动化执行失败", "backup rule failed",
                              5000);
    // A message would come at once or from the desktop's late answer: a pause for the late one,
    // which a slow machine can only make pass.
    guitest::PumpQueued(*wxTheApp);
    guitest::RunLoopFor(300);
    wxLog::FlushActive();

    EXPECT_EQ(log->messages, 0);
    wxLog::SetActiveTarget(previous);
    delete log;
    icon.RemoveIcon();
}

}  // namespace
