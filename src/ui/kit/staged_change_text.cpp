#include "ui/kit/staged_change_text.h"

#include <wx/filename.h>

#include "core/wx_text.h"

wxString StagedChangeNotice(const StagedChange& change) {
    return change.kind == StagedKind::Restore
               ? U("已安排恢复备份：退出并重新启动程序后生效，在此之前所做的修改都会被覆盖。")
               : U("已安排导入全部配置：退出并重新启动程序后生效，在此之前所做的修改都会被覆盖。");
}

wxString StagedChangeDetails(const StagedChange& change, bool toTray) {
    // One short line a sentence: the toolkit wraps text only at spaces, which Chinese has none of.
    const bool restore = change.kind == StagedKind::Restore;
    wxString text =
        (restore ? U("已安排恢复备份：") : U("已安排导入全部配置：")) + wxFileName(change.source).GetFullName();
    text += restore ? U("\n退出并重新启动程序时会应用该备份，在此之前所做的修改都会被覆盖。")
                    : U("\n退出并重新启动程序时会应用该配置，在此之前所做的修改都会被覆盖。");
    if (toTray) text += U("\n关闭窗口只会把程序隐藏到托盘，请从托盘图标的菜单中选择「退出」。");
    return text;
}
