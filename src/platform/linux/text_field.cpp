#include "platform/text_field.h"

#include <gtk/gtk.h>

namespace platform {

// The toolkit's multi-line field is a scrolled window around a text view. Its buffer holds only
// valid UTF-8 without NUL (GTK refuses any other text), which the toolkit's conversion to its
// string and back gives unchanged.
std::optional<std::string> MultiLineFieldText(uint64_t toolkitHandle) {
    auto* widget = reinterpret_cast<GtkWidget*>(static_cast<uintptr_t>(toolkitHandle));
    if (!widget || !GTK_IS_SCROLLED_WINDOW(widget)) return std::nullopt;
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
    if (!child || !GTK_IS_TEXT_VIEW(child)) return std::nullopt;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(child));
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
    if (!text) return std::nullopt;
    std::string utf8(text);
    g_free(text);
    return utf8;
}

// GTK 3's entries and text views keep no undo of their own.
void ForgetFieldUndo(uint64_t) {}

}  // namespace platform
