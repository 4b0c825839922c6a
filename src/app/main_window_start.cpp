#include "app/main_window_start.h"

#include <cstdint>
#include <utility>

#include <wx/app.h>

#include "core/error_log.h"
#include "core/paths.h"
#include "core/wx_text.h"
#include "platform/session_end.h"
#include "ui/main/main_frame.h"

MainFrame* LiveMainFrame() {
    auto* frame = dynamic_cast<MainFrame*>(wxTheApp->GetTopWindow());
    return frame != nullptr && !frame->IsBeingDeleted() ? frame : nullptr;
}

bool TakeInstanceRequest(platform::InstanceRequest request) {
    MainFrame* frame = LiveMainFrame();
    if (frame == nullptr || platform::SessionEndSignalled()) return false;
    if (request == platform::InstanceRequest::kShowWindow) frame->Commands().showMainWindow();
    return true;
}

MainFrame* StartMainWindow(AppServices& services, bool startHidden, std::function<void()> onShutDown) {
    // A later start asks this instance to show its window; it is shown as the tray icon would, so
    // the window's state (and its next hiding on close) stays right. It can ask once the window
    // exists, before a startup rule runs: a rule's action may wait on another program or a
    // desktop service for a while, and the window is up meanwhile.
    const auto reachable = [&](MainFrame& frame) {
        wxTheApp->SetTopWindow(&frame);
        if (onShutDown) frame.SetOnShutDown(std::move(onShutDown));
        if (!platform::ListenForShowRequests(DataDirectory().utf8_string(),
                                             reinterpret_cast<uint64_t>(frame.GetHandle()), &TakeInstanceRequest))
            LogError(U("无法接收程序再次启动时的请求，再次启动将无法显示本窗口：\n") + DataDirectory());
    };
    return new MainFrame(*services.apps, *services.categories, *services.notes, *services.automations,
                         *services.settings, *services.database, startHidden, reachable);
}
