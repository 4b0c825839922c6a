/*
 * Presents the GTK window behind an integer handle; null or another widget is ignored.
 */
#include "platform/foreground.h"

#include <gtk/gtk.h>

namespace platform {

void BringOwnWindowToForeground(uint64_t window) {
    auto* widget = reinterpret_cast<GtkWidget*>(window);
    if (widget && GTK_IS_WINDOW(widget)) gtk_window_present(GTK_WINDOW(widget));
}

}  // namespace platform
