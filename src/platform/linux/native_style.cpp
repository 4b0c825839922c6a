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

// A list box is a tree view inside a scrolled window; the style goes on the tree view itself.
void ShowCheckBoxesOnSelection(uint64_t toolkitHandle) {
    auto* widget = reinterpret_cast<GtkWidget*>(static_cast<uintptr_t>(toolkitHandle));
    if (widget && GTK_IS_SCROLLED_WINDOW(widget)) widget = gtk_bin_get_child(GTK_BIN(widget));
    if (!widget || !GTK_IS_TREE_VIEW(widget)) return;
    static GtkCssProvider* provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css,
                                        "treeview.view check:selected {"
                                        " background-color: @theme_base_color; background-image: none;"
                                        " border-color: @theme_selected_bg_color; color: @theme_selected_bg_color; }",
                                        -1, nullptr);
        return css;
    }();
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void ClipSiblingsAbove(uint64_t) {}

}  // namespace platform
