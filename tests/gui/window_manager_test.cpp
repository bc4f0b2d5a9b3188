// What the window system does where window managers differ, on a real display without one (run
// under with-xvfb): a second connection plays the window manager's announcements.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "win/gtk/frame_extents.h"
#include "win/gtk/keyboard_move.h"
#include "win/gtk/minimise_support.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace win::gtk {
namespace {

using Clock = std::chrono::steady_clock;

// The connection that plays the window manager, and its check window. Set up before GTK looks at
// the display for the first time (GDK keeps what it found for a while).
Display* g_fake = nullptr;
::Window g_checkWindow = None;

// Interns on the fake's own connection; with False the atom is created if no client has named it
// yet, so asking never fails for an unknown name.
Atom FakeAtom(const char* name) {
    return XInternAtom(g_fake, name, False);
}
::Window Root() {
    return DefaultRootWindow(g_fake);
}

// Replaces the property with one 32-bit WINDOW value: Xlib reads format-32 data as longs, and an X
// window id is an unsigned long, so the value's address serves as a one-element array.
void SetWindowProperty(::Window on, const char* name, ::Window value) {
    XChangeProperty(g_fake, on, FakeAtom(name), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
}

// An EWMH window manager's check window, announcing the frame request and nothing else.
void AnnounceFrameRequest() {
    // A 1x1 window that is never mapped; it only carries the check property.
    g_checkWindow = XCreateSimpleWindow(g_fake, Root(), 0, 0, 1, 1, 0, 0, 0);
    // The check window names itself before the root names it, so the root never points at a window
    // that lacks the property.
    SetWindowProperty(g_checkWindow, "_NET_SUPPORTING_WM_CHECK", g_checkWindow);
    SetWindowProperty(Root(), "_NET_SUPPORTING_WM_CHECK", g_checkWindow);
    // _NET_SUPPORTED lists this one atom, so the window manager appears to offer the frame request
    // and nothing else.
    Atom supported = FakeAtom("_NET_REQUEST_FRAME_EXTENTS");
    XChangeProperty(g_fake, Root(), FakeAtom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&supported), 1);
    // Waits until the server holds all of this, so GTK's own connection, opened after this in
    // main, already finds the announcement.
    XSync(g_fake, False);
}

// Dispatches every ready GLib source without blocking, and stops at the first iteration that
// dispatches nothing.
void Pump() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

TEST(FrameRequest, AWindowManagerThatNeverAnswersCostsItsWaitOncePerDisplay) {
    // Requests go to whoever redirects the root window's children: the fake, which never answers.
    XSelectInput(g_fake, Root(), SubstructureRedirectMask);
    // The redirect must be in place before the first window sends its request, or the server would
    // not route it to the fake.
    XSync(g_fake, False);
    std::vector<double> waitedMs;
    for (int window = 0; window < 3; ++window) {
        GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_realize(widget);
        // Each window's wait is timed on its own: the first may wait, and later ones must not.
        const auto start = Clock::now();
        const std::optional<FrameEdges> frame = FutureFrame(gtk_widget_get_window(widget));
        waitedMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        EXPECT_FALSE(frame.has_value());
        gtk_widget_destroy(widget);
    }
    // A round trip, so that every message already delivered to the fake sits in its queue before
    // XPending counts them.
    XSync(g_fake, False);
    int requests = 0;
    while (XPending(g_fake) > 0) {
        XEvent event;
        XNextEvent(g_fake, &event);
        if (event.type == ClientMessage &&
            event.xclient.message_type == FakeAtom("_NET_REQUEST_FRAME_EXTENTS")) {
            ++requests;
        }
    }
    // Stops redirecting, so later tests' windows are handled as if no window manager ran.
    XSelectInput(g_fake, Root(), NoEventMask);
    XSync(g_fake, False);

    // 100 ms is the least that shows the answer was awaited rather than skipped.
    EXPECT_GE(waitedMs[0], 100.0) << "the announcement was seen and the answer waited for";
    EXPECT_EQ(requests, 1) << "later windows neither ask nor wait";
}

TEST(Minimise, IsOfferedOnlyWhereAWindowManagerRuns) {
    struct Case {
        const char* what;
        bool selectionOwned;
        bool checkWindowNamed;
        bool minimises;
    };
    const Case cases[] = {
        {"no window manager", false, false, false},
        {"an ICCCM window manager (WM_S0 owned)", true, false, true},
        {"an EWMH window manager (check window named)", false, true, true},
    };
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // The ICCCM manager selection is WM_S plus the screen number, e.g. WM_S0 on screen 0.
    const std::string selection =
        "WM_S" + std::to_string(gdk_x11_screen_get_screen_number(gtk_widget_get_screen(widget)));
    for (const Case& c : cases) {
        // None gives up ownership, so each case starts from the stated owner and not from the
        // previous case's.
        XSetSelectionOwner(g_fake, FakeAtom(selection.c_str()),
                           c.selectionOwned ? g_checkWindow : None, CurrentTime);
        if (c.checkWindowNamed) {
            SetWindowProperty(Root(), "_NET_SUPPORTING_WM_CHECK", g_checkWindow);
        } else {
            XDeleteProperty(g_fake, Root(), FakeAtom("_NET_SUPPORTING_WM_CHECK"));
        }
        // The state must reach the server before GTK's connection is asked about it.
        XSync(g_fake, False);
        EXPECT_EQ(WindowsCanBeMinimised(widget), c.minimises) << c.what;
    }
    gtk_widget_destroy(widget);
}

// Where the frame's top-left corner is: without a window manager, the window's own.
std::optional<std::pair<int, int>> WaitForPosition(GtkWidget* widget, int x, int y) {
    // Five seconds covers the server's and GTK's round trips; the loop pumps at least once even
    // when the position already matches.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    std::pair<int, int> at{0, 0};
    do {
        Pump();
        // Root coordinates of the window itself; with no window manager there is no frame, so this
        // is also the frame's corner.
        gdk_window_get_origin(gtk_widget_get_window(widget), &at.first, &at.second);
        if (at.first == x && at.second == y) {
            return at;
        }
    } while (Clock::now() < deadline);
    return std::nullopt;
}

void Press(KeyboardMove& move, guint keyval) {
    // Only the type and the key are set; every other field stays zero.
    GdkEventKey key{};
    key.type = GDK_KEY_PRESS;
    key.keyval = keyval;
    move.OnKey(&key);
}

TEST(KeyboardMove, TheArrowKeysMoveTheWindowEnterKeepsItThereAndEscPutsItBack) {
    // Removes the announcement, so the window is placed exactly where it is asked to be.
    XDeleteProperty(g_fake, Root(), FakeAtom("_NET_SUPPORTING_WM_CHECK"));
    XSync(g_fake, False);
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_size_request(widget, 200, 100);
    // With north-west gravity the coordinates given to the move name the top-left corner.
    gtk_window_set_gravity(GTK_WINDOW(widget), GDK_GRAVITY_NORTH_WEST);
    gtk_window_move(GTK_WINDOW(widget), 100, 100);
    gtk_widget_show(widget);
    ASSERT_TRUE(WaitForPosition(widget, 100, 100));
    ASSERT_TRUE(KeyboardMove::Possible(widget));

    KeyboardMove move;
    move.Begin(GTK_WINDOW(widget));
    ASSERT_TRUE(move.Active());
    // Each arrow key is one 8-pixel step: 100 + 3 × 8 = 124 and 100 + 8 = 108. The 'a' key must
    // leave the window where it is.
    for (guint key : {GDK_KEY_Right, GDK_KEY_Right, GDK_KEY_Right, GDK_KEY_Down, GDK_KEY_a}) {
        Press(move, key);
    }
    Press(move, GDK_KEY_Return);
    EXPECT_FALSE(move.Active());
    EXPECT_TRUE(WaitForPosition(widget, 124, 108)) << "three steps right, one down";

    move.Begin(GTK_WINDOW(widget));
    Press(move, GDK_KEY_Left);
    Press(move, GDK_KEY_Up);
    // One step back on each axis: 124 − 8 = 116 and 108 − 8 = 100.
    EXPECT_TRUE(WaitForPosition(widget, 116, 100));
    Press(move, GDK_KEY_Escape);
    EXPECT_FALSE(move.Active());
    EXPECT_TRUE(WaitForPosition(widget, 124, 108)) << "Esc puts the window back";
    gtk_widget_destroy(widget);
}

}  // namespace
}  // namespace win::gtk

int main(int argc, char** argv) {
    // Google Test removes its own flags from argv first, so GTK parses only what is left.
    testing::InitGoogleTest(&argc, argv);
    win::gtk::g_fake = XOpenDisplay(nullptr);
    if (win::gtk::g_fake == nullptr) {
        std::fprintf(stderr, "no display: run under with-xvfb\n");
        return 1;
    }
    // The fake is announced before GTK connects, because GDK keeps what it first finds.
    win::gtk::AnnounceFrameRequest();
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "no display: run under with-xvfb\n");
        return 1;
    }
    // The frame request test relies on the announcement made here, and the later tests set the
    // root's properties they need themselves.
    return RUN_ALL_TESTS();
}
