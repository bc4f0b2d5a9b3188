#include "win/gtk/minimise_support.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <string>

namespace win::gtk {
namespace {

// A window manager owns the selection WM_S<screen> (ICCCM 2.0), or names its check window on the
// root window (EWMH); some do only one of the two.
bool WindowManagerRuns(GdkScreen* screen) {
    Display* display = GDK_SCREEN_XDISPLAY(screen);
    const std::string selection = "WM_S" + std::to_string(gdk_x11_screen_get_screen_number(screen));
    if (XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None) {
        return true;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, GDK_SCREEN_XSCREEN(screen)->root,
                           XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data);
    const bool named = status == Success && type == XA_WINDOW && count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return named;
}

}  // namespace

bool WindowsCanBeMinimised(GtkWidget* widget) {
    GdkScreen* screen = gtk_widget_get_screen(widget);
    // Elsewhere (Wayland) the compositor minimises.
    return !GDK_IS_X11_SCREEN(screen) || WindowManagerRuns(screen);
}

}  // namespace win::gtk
