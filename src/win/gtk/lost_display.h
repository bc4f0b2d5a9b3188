// The X server can end before the program does (an X11 logout ends it before any signal). GDK's
// own answer ends the process at once, and whatever the program would still do at its end (the
// datagrams waiting to be sent) is lost. With this, a lost display ends the program as a close
// does: it says so on standard error, the window system's quit (win/quit.h) is posted with
// status 1, every loop ends, the worker is stopped and the waiting datagrams are handed over.
//
// The loss is seen in the main loop, before GDK reads from the dead connection: from then on
// the renderer makes no call to the display (DisplayLost). Where a call to the display meets
// the loss first, it cannot go on and the toolkit cannot be returned to: the program then ends
// from that call (win/end_from_here.h) with the same status and the same hand-over.
#pragma once

namespace win::gtk {

// Once the display is open (X11 only; elsewhere GDK's own answer stays).
void EndOnLostDisplay();

// The display is gone: nothing may be asked of GTK or GDK any more. UI thread.
bool DisplayLost();

}  // namespace win::gtk
