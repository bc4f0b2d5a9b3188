// Moving a window with the keyboard, as the system menu's Move does on Windows: the arrow keys
// move it a step at a time, Enter (or a click, or the keyboard going elsewhere) leaves it there,
// Esc puts it back. Carried out here rather than by the window manager, since several announce
// a keyboard move (_NET_WM_MOVERESIZE) that does nothing (fluxbox), and none runs without one.
#pragma once

#include <gtk/gtk.h>

namespace win::gtk {

class KeyboardMove {
  public:
    // Whether a window of this widget's display can be moved so: on X11 a client places its
    // windows; a Wayland compositor moves a window only from a pointer press.
    static bool Possible(GtkWidget* widget);

    void Begin(GtkWindow* window);
    bool Active() const { return window_ != nullptr; }
    // A key pressed while the move is on: every key is the move's.
    void OnKey(const GdkEventKey* event);
    // Ends the move where the window is.
    void End() { window_ = nullptr; }

  private:
    void MoveTo(int x, int y);

    GtkWindow* window_ = nullptr;
    int startX_ = 0;
    int startY_ = 0;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace win::gtk
