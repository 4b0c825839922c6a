/*
 * Turns an error code into text to show the user. The program's own codes have fixed Chinese
 * sentences; any other code is taken as an errno value and gets the C library's text, or an empty
 * string when the library has none.
 */
#include "platform/error_text.h"

#include <cstring>

namespace platform {
namespace {

// strerror_r comes in two forms (GNU returns the text, XSI fills the buffer); accept either.
[[maybe_unused]] const char* PickText(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }
// The return type of strerror_r selects the overload at compile time, which leaves the other one
// unused.
[[maybe_unused]] const char* PickText(const char* result, const char*) { return result; }

}  // namespace

std::string SystemMessage(uint32_t code) {
    switch (code) {
        case kErrorRunAsUnsupported: return "此系统不支持以管理员身份运行。";
        case kErrorNoAssociatedApp: return "找不到可以打开此文件的应用程序。";
        case kErrorNoAssociatedAppForFolder: return "找不到可以打开此文件夹的应用程序。";
        case kErrorBadArguments: return "无法解析启动参数，请检查引号是否成对。";
        case kErrorPowerShellMissing: return "未找到 PowerShell（pwsh）。";
        case kErrorRefusedInTestMode: return "测试模式下不执行此操作。";
        case kErrorNotSupported: return "此系统不支持。";
        case kErrorLogoffUnsupported: return "此系统不支持注销。";
        case kErrorSpeechMissing: return "系统未安装 espeak-ng。";
        case kErrorLoginctlMissing: return "系统未安装 loginctl。";
        case kErrorSystemctlMissing: return "系统未安装 systemctl。";
        case kErrorToolFailed: return "系统拒绝了此操作。";
        case kErrorNoThread: return "无法创建线程。";
        case kErrorNoNotificationService: return "桌面没有可用的通知服务。";
        case kErrorNotificationNoAnswer: return "桌面的通知服务没有回应。";
        case kErrorNotificationRefused: return "桌面的通知服务拒绝显示这条通知。";
        case kErrorDesktopNoAnswer: return "桌面没有回应，请稍后再试。";
        case kErrorNotificationSkipped: return "桌面刚才没有回应，这条通知没有发送。";
        default: break;
    }
    // Only codes the C library knows have a text; the rest would read "Unknown error N".
    if (code == 0 || code > 4095 || strerrordesc_np(static_cast<int>(code)) == nullptr) return {};
    // The GNU form may return a static string and leave this buffer untouched, so the text is read
    // only through the pointer from PickText.
    char buffer[256] = {};
    const char* text = PickText(strerror_r(static_cast<int>(code), buffer, sizeof buffer), buffer);
    // Copied while the buffer still exists; null comes only from a failed XSI call.
    return text ? std::string(text) : std::string();
}

}  // namespace platform
