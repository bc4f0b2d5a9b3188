// SIGINT (Ctrl+C in the terminal), SIGTERM and SIGHUP (the session's end) end the program as
// closing its window does, and then end it by that signal, so that its parent sees what it sees
// of any program that does not catch one (a shell stops a script on Ctrl+C only when the child
// died of SIGINT).
//
// The first such signal, whenever it comes after the first EndSignals is made (the last loop
// iteration and the program's end included), is kept. While an EndSignals exists, it posts the
// window system's quit (win/quit.h) through the main loop, never inside the signal handler, with
// the status a shell shows for a signal, 128 + its number. What the program runs at its exit
// (std::atexit, std::at_quick_exit) after the first EndSignals was made runs first; then the
// process dies of the signal kept. The same signal once more ends the program at once (an operator
// who presses Ctrl+C twice does not wait for the end); another of the three, as a session's end
// sends SIGTERM and SIGHUP together, changes nothing. A signal the program was started with ignored
// (nohup, a script's background job) stays ignored.
#pragma once

#include <glib.h>

namespace win::gtk {

class EndSignals {
  public:
    EndSignals();
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

  private:
    static gboolean OnSignalCame(gint fd, GIOCondition condition, gpointer);

    guint source_ = 0;
};

}  // namespace win::gtk
