#include "win/gtk/keyboard_move.h"

#include <gdk/gdkx.h>

namespace win::gtk {
namespace {

// Pixels per arrow key: a few presses cross the screen, and the eye can follow each step.
constexpr int kStep = 8;

}  // namespace

bool KeyboardMove::Possible(GtkWidget* widget) {
    return GDK_IS_X11_DISPLAY(gtk_widget_get_display(widget));
}

void KeyboardMove::Begin(GtkWindow* window) {
    if (!gtk_widget_get_mapped(GTK_WIDGET(window)) || !Possible(GTK_WIDGET(window))) {
        return;
    }
    // The frame's top-left corner: the placement gave the window north-west gravity.
    gtk_window_get_position(window, &startX_, &startY_);
    x_ = startX_;
    y_ = startY_;
    window_ = window;
}

void KeyboardMove::OnKey(const GdkEventKey* event) {
    switch (event->keyval) {
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left:
            MoveTo(x_ - kStep, y_);
            break;
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right:
            MoveTo(x_ + kStep, y_);
            break;
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up:
            MoveTo(x_, y_ - kStep);
            break;
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down:
            MoveTo(x_, y_ + kStep);
            break;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            End();
            break;
        case GDK_KEY_Escape:
            MoveTo(startX_, startY_);
            End();
            break;
        default:
            break;
    }
}

void KeyboardMove::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
    gtk_window_move(window_, x, y);
}

}  // namespace win::gtk
