// Whether anything can minimise a window of a display. On X11 a window manager does that on a
// client's request; without one the request goes unanswered and the window stays on the screen,
// so the system menu must not offer it.
#pragma once

#include <gtk/gtk.h>

namespace win::gtk {

bool WindowsCanBeMinimised(GtkWidget* widget);

}  // namespace win::gtk
