#include "platform/keyboard.h"

#include <gtk/gtk.h>

namespace platform {

// wxGTK reads the Win modifier from GDK_META_MASK only, which the usual X keymaps put on Alt's
// Mod1 (Meta_L) while Super sits on Mod4: Super+A arrives as a plain A. The GDK event being
// dispatched still carries the Super and Mod4 bits.
bool IsWinKeyDown() {
    constexpr guint kWinMask = GDK_SUPER_MASK | GDK_MOD4_MASK;
    GdkEvent* event = gtk_get_current_event();
    if (!event) return false;
    GdkModifierType state{};
    const bool hasState = gdk_event_get_state(event, &state);
    const bool isKey = event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE;
    gdk_event_free(event);
    return isKey && hasState && (state & kWinMask) != 0;
}

void DropQueuedCharacter(uint64_t) {}

}  // namespace platform
