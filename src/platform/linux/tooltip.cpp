/*
 * Asks a function for a widget's tooltip text each time GTK queries it. AskTooltipText connects
 * OnQueryTooltip and stores the handler's id on the widget, where the next call finds it and
 * disconnects it; an empty function only removes the old handler.
 */
#include "platform/tooltip.h"

#include <gtk/gtk.h>

#include <utility>

namespace platform {

namespace {

// The key under which the widget keeps the id of its query-tooltip handler.
constexpr char kHandlerKey[] = "zendrik-query-tooltip";

GtkWidget* TooltipWidget(uint64_t toolkitHandle) {
    auto* widget = reinterpret_cast<GtkWidget*>(static_cast<uintptr_t>(toolkitHandle));
    if (!widget || !GTK_IS_WIDGET(widget)) return nullptr;
    // The tooltip goes on the contents, the widget the pointer is over.
    if (GTK_IS_SCROLLED_WINDOW(widget)) {
        if (GtkWidget* contents = gtk_bin_get_child(GTK_BIN(widget))) return contents;
    }
    return widget;
}

gboolean OnQueryTooltip(GtkWidget*, gint, gint, gboolean, GtkTooltip* tooltip, gpointer data) {
    const std::string text = (*static_cast<TooltipText*>(data))();
    if (text.empty()) return FALSE;
    gtk_tooltip_set_text(tooltip, text.c_str());
    return TRUE;
}

void DeleteText(gpointer data, GClosure*) { delete static_cast<TooltipText*>(data); }

}  // namespace

bool AskTooltipText(uint64_t toolkitHandle, TooltipText text) {
    GtkWidget* widget = TooltipWidget(toolkitHandle);
    if (!widget) return true;
    // Disconnecting also destroys the closure, which runs DeleteText on the old function.
    if (const gulong old = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(widget), kHandlerKey))) {
        g_signal_handler_disconnect(widget, old);
    }
    gulong id = 0;
    if (text) {
        id = g_signal_connect_data(widget, "query-tooltip", G_CALLBACK(OnQueryTooltip),
                                   new TooltipText(std::move(text)), DeleteText, GConnectFlags(0));
    }
    // An id of 0 clears the key, so a later call finds no handler to disconnect.
    g_object_set_data(G_OBJECT(widget), kHandlerKey, GSIZE_TO_POINTER(id));
    gtk_widget_set_has_tooltip(widget, id != 0);
    return true;
}

void TooltipTextChanged(uint64_t toolkitHandle) {
    if (GtkWidget* widget = TooltipWidget(toolkitHandle)) gtk_widget_trigger_tooltip_query(widget);
}

}  // namespace platform
