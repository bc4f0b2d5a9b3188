#include "win/gtk/holder_input.h"

#include <gdk/gdkx.h>

#include "win/gtk/top_level_view.h"
#include "win/gtk/view_registry.h"
#include "win/modal_holder.h"

namespace win::gtk {
namespace {

TopLevelView* ShownHolderOf(HWND topLevel) {
    const HWND holder = ModalHolderOf(topLevel);
    if (holder == nullptr || holder == topLevel) {
        return nullptr;
    }
    TopLevelView* view = FindTopLevelView(holder);
    // Presenting a window that is not shown would show it.
    return view != nullptr && gtk_widget_get_mapped(GTK_WIDGET(view->Gtk())) ? view : nullptr;
}

// The time of the operator's last key or click: a window manager that prevents focus stealing
// activates a window on request only for input that came after the active window's own.
guint32 LastUserTime(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    return GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_user_time(display) : GDK_CURRENT_TIME;
}

}  // namespace

bool PassKeyToHolder(HWND topLevel, const GdkEventKey* event) {
    TopLevelView* holder = ShownHolderOf(topLevel);
    GdkWindow* target =
        holder != nullptr ? gtk_widget_get_window(GTK_WIDGET(holder->Gtk())) : nullptr;
    if (target == nullptr) {
        return false;
    }
    const bool press = event->type == GDK_KEY_PRESS;
    if (press) {
        gtk_window_present_with_time(holder->Gtk(), event->time);
    }
    GdkEvent* copy = gdk_event_copy(reinterpret_cast<const GdkEvent*>(event));
    g_clear_object(&copy->key.window);
    copy->key.window = GDK_WINDOW(g_object_ref(target));
    // As if it had come from the display: GTK sends it to the holder's focus widget.
    gtk_main_do_event(copy);
    gdk_event_free(copy);
    return true;
}

void BringHolderForward(HWND topLevel) {
    if (TopLevelView* holder = ShownHolderOf(topLevel)) {
        gtk_window_present_with_time(holder->Gtk(), LastUserTime(holder->Gtk()));
    }
}

}  // namespace win::gtk
