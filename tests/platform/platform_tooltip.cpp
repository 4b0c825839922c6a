// The real asked-for tooltip: GTK asks a scrolled window's contents for the text whenever it may
// show the tooltip; Windows keeps the toolkit's tooltips, which are handed their texts.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include <string>

#include "gui_test.h"
#include "platform/tooltip.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

TEST(PlatformTooltip, TheSystemAsksForTheTextOfTheContents) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tooltip", wxDefaultPosition, wxSize(200, 150));
    auto* page = new wxScrolledCanvas(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    frame->Show();
    const uint64_t handle = reinterpret_cast<uint64_t>(page->GetHandle());
    std::string text = "Editor";
    int asked = 0;
    const bool asks = platform::AskTooltipText(handle, [&] {
        ++asked;
        return text;
    });
#ifdef __WXGTK__
    ASSERT_TRUE(asks);
    auto* scrolled = static_cast<GtkWidget*>(page->GetHandle());
    GtkWidget* contents = gtk_bin_get_child(GTK_BIN(scrolled));
    ASSERT_NE(contents, nullptr);
    EXPECT_TRUE(gtk_widget_get_has_tooltip(contents));
    EXPECT_FALSE(gtk_widget_get_has_tooltip(scrolled));  // not over the scroll bars
    // What GTK does before it shows the tooltip and at each motion while it may show.
    const auto shows = [&] {
        auto* tooltip = GTK_TOOLTIP(g_object_new(GTK_TYPE_TOOLTIP, nullptr));
        gboolean shown = FALSE;
        g_signal_emit_by_name(contents, "query-tooltip", 5, 5, FALSE, tooltip, &shown);
        g_object_unref(tooltip);
        return shown == TRUE;
    };
    EXPECT_TRUE(shows());
    text.clear();
    EXPECT_FALSE(shows());  // empty: none
    EXPECT_EQ(asked, 2);

    platform::AskTooltipText(handle, nullptr);
    EXPECT_FALSE(gtk_widget_get_has_tooltip(contents));
    text = "Editor";
    EXPECT_FALSE(shows());
    EXPECT_EQ(asked, 2);
    platform::TooltipTextChanged(handle);  // harmless without a tooltip
#else
    EXPECT_FALSE(asks);
    EXPECT_EQ(asked, 0);
#endif
    frame->Destroy();
}

}  // namespace
