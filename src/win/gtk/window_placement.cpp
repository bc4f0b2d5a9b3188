/*
 * Computes where a top-level window's frame should go on X11 and moves it there. The owner counts
 * only when the request says it is shown and its GdkWindow is mapped; its frame and edges are then
 * measured. This window's frame edges come from its own shown frame, from the window manager's
 * report before mapping, or else from the owner's edges. The placement rule turns the resulting
 * frame size into a top-left corner kept within a monitor's work area.
 */
#include "win/gtk/window_placement.h"

#include <gdk/gdkx.h>

#include <optional>

#include "win/gtk/frame_extents.h"

namespace win::gtk {
namespace {

// Null unless the window exists, is realized and is visible, so an unmapped owner or window counts
// as absent.
GdkWindow* MappedWindowOf(GtkWindow* window) {
    GdkWindow* gdkWindow = window != nullptr ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
    return gdkWindow != nullptr && gdk_window_is_visible(gdkWindow) ? gdkWindow : nullptr;
}

ScreenPoint ClientOrigin(GdkWindow* window) {
    ScreenPoint origin;
    gdk_window_get_origin(window, &origin.x, &origin.y);
    return origin;
}

// With an owner, the monitor showing it; otherwise the primary monitor, falling back to the first.
GdkMonitor* MonitorOf(GdkWindow* owner) {
    GdkDisplay* display = gdk_display_get_default();
    if (owner != nullptr) {
        return gdk_display_get_monitor_at_window(display, owner);
    }
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    return primary != nullptr ? primary : gdk_display_get_monitor(display, 0);
}

ScreenBox WorkArea(GdkMonitor* monitor) {
    // A null monitor leaves an empty box at the origin.
    GdkRectangle area{0, 0, 0, 0};
    if (monitor != nullptr) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return ScreenBox{area.x, area.y, area.width, area.height};
}

ScreenPoint Pointer() {
    // Stays the default point when there is no seat or pointer device.
    ScreenPoint at;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr) {
        gdk_device_get_position(pointer, nullptr, &at.x, &at.y);
    }
    return at;
}

}  // namespace

bool PlaceOnScreen(GtkWindow* window, const PlacementRequest& request) {
    if (!GDK_IS_X11_DISPLAY(gdk_display_get_default())) {
        // True: there is nothing to place again later.
        return true;
    }
    GdkWindow* owner = request.ownerShown ? MappedWindowOf(request.owner) : nullptr;
    FrameEdges ownerEdges;
    ScreenBox ownerFrame;
    if (owner != nullptr) {
        const GdkRectangle frame = ShownFrame(owner, ownerEdges);
        ownerFrame = ScreenBox{frame.x, frame.y, frame.width, frame.height};
    }
    // The frame this window will get, where the window manager tells; else the owner's is the
    // best guess.
    FrameEdges edges = ownerEdges;
    bool frameKnown = true;
    if (GdkWindow* shown = MappedWindowOf(window)) {
        ShownFrame(shown, edges);
    } else if (std::optional<FrameEdges> future =
                   FutureFrame(gtk_widget_get_window(GTK_WIDGET(window)))) {
        edges = *future;
    } else {
        // Only here do the edges remain the owner's guess, so the caller should place the window
        // again once it is shown.
        frameKnown = false;
    }
    // Example: a 300x200 client with edges 2, 2, 30, 2 (left, right, top, bottom) gives a 304x232
    // frame.
    const int frameWidth = request.clientWidth + edges.left + edges.right;
    const int frameHeight = request.clientHeight + edges.top + edges.bottom;
    ScreenBox area = WorkArea(MonitorOf(owner));

    ScreenPoint topLeft;
    const ScreenPoint at = request.templatePosition;
    switch (request.rule) {
        case Placement::TemplatePosition: {
            // The template position is relative to the owner's client origin, or to the screen
            // origin without an owner.
            const ScreenPoint origin = owner != nullptr ? ClientOrigin(owner) : ScreenPoint{};
            topLeft =
                KeptInWorkArea({origin.x + at.x, origin.y + at.y}, frameWidth, frameHeight, area);
            break;
        }
        case Placement::ScreenPosition:
            topLeft = KeptInWorkArea(at, frameWidth, frameHeight, area);
            break;
        case Placement::CentredOnWorkArea:
            topLeft = CentredFrame(area.Centre(), frameWidth, frameHeight, area);
            break;
        case Placement::CentredOnPointer: {
            const ScreenPoint pointer = Pointer();
            // The work area is taken from the monitor under the pointer rather than the owner's
            // monitor.
            area = WorkArea(
                gdk_display_get_monitor_at_point(gdk_display_get_default(), pointer.x, pointer.y));
            topLeft = CentredFrame(pointer, frameWidth, frameHeight, area);
            break;
        }
        case Placement::CentredOverOwner:
            // Centred on the owner's whole frame, not its client area.
            topLeft = CentredFrame(owner != nullptr ? ownerFrame.Centre() : area.Centre(),
                                   frameWidth, frameHeight, area);
            break;
    }
    // North-west gravity: the window manager puts the frame's top-left corner where the window
    // was asked to be.
    gtk_window_set_gravity(window, GDK_GRAVITY_NORTH_WEST);
    gtk_window_move(window, topLeft.x, topLeft.y);
    return frameKnown;
}

}  // namespace win::gtk
