#include "platform/native_style.h"

#include <gtk/gtk.h>

namespace platform {

// The theme still outlines a frameless entry when it has the focus (a blue underline and box);
// inside the search box's own rounded frame that shows as a second border.
void ClearNativeEntryFrame(uint64_t toolkitHandle) {
    auto* widget = reinterpret_cast<GtkWidget*>(static_cast<uintptr_t>(toolkitHandle));
    if (!widget || !GTK_IS_WIDGET(widget)) return;
    static GtkCssProvider* provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(
            css, "entry, entry:focus { border: none; box-shadow: none; outline: none; }", -1, nullptr);
        return css;
    }();
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void ClipSiblingsAbove(uint64_t) {}

}  // namespace platform
