#include "win/gtk/lost_display.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <sys/socket.h>

#include <cstdio>

#include "win/end_from_here.h"
#include "win/quit.h"

namespace win::gtk {
namespace {

constexpr int kLostDisplayExitCode = 1;
// Ahead of GDK's own source for the display (the default priority), so that GDK does not read
// from the connection in the same iteration once it has ended.
constexpr int kWatchPriority = G_PRIORITY_HIGH;

bool lost = false;

void SayLost() {
    std::fputs("quorvel: the connection to the display was lost\n", stderr);
    std::fflush(stderr);
}

// Xlib calls this from inside whatever call to the display failed. Requests after the failure
// crash inside Xlib, so this never returns into that call.
int OnConnectionFailed(Display*) {
    if (!lost) {
        SayLost();
    }
    EndFromHere(kLostDisplayExitCode);
}

struct ConnectionWatch {
    GSource source;
    GPollFD connection;
};

// Ready only once the server has closed its end: events to read are GDK's business.
gboolean ConnectionClosed(GSource* source) {
    const GPollFD& connection = reinterpret_cast<ConnectionWatch*>(source)->connection;
    if ((connection.revents & (G_IO_HUP | G_IO_ERR)) != 0) {
        return TRUE;
    }
    if ((connection.revents & G_IO_IN) == 0) {
        return FALSE;
    }
    char byte = 0;
    return recv(connection.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

gboolean OnConnectionClosed(GSource*, GSourceFunc, gpointer) {
    lost = true;
    SayLost();
    PostQuitMessage(kLostDisplayExitCode);
    return G_SOURCE_REMOVE;
}

GSourceFuncs connectionWatchFuncs = {
    nullptr, &ConnectionClosed, &OnConnectionClosed, nullptr, nullptr, nullptr,
};

void WatchConnection(int fd) {
    GSource* source = g_source_new(&connectionWatchFuncs, sizeof(ConnectionWatch));
    auto* watch = reinterpret_cast<ConnectionWatch*>(source);
    watch->connection.fd = fd;
    watch->connection.events = G_IO_IN | G_IO_HUP | G_IO_ERR;
    watch->connection.revents = 0;
    g_source_add_poll(source, &watch->connection);
    g_source_set_priority(source, kWatchPriority);
    g_source_attach(source, nullptr);
    g_source_unref(source);  // the main context keeps it
}

}  // namespace

void EndOnLostDisplay() {
    static bool installed = false;
    GdkDisplay* display = gdk_display_get_default();
    if (installed || display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return;
    }
    installed = true;
    Display* xDisplay = gdk_x11_display_get_xdisplay(display);
    XSetIOErrorHandler(&OnConnectionFailed);
    WatchConnection(ConnectionNumber(xDisplay));
}

bool DisplayLost() {
    return lost;
}

}  // namespace win::gtk
