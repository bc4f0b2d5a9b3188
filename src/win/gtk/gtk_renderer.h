// The GTK 3 renderer: the model's windows as real windows on the X display.
#pragma once

#include <memory>

#include "win/renderer.h"

namespace win::gtk {

// Opens the display (GTK takes its own options out of argc/argv). When there is none, says so
// on standard error and returns null; the program then ends with a failure. While the renderer
// exists, SIGINT, SIGTERM and SIGHUP end the program through its loop, and the process then
// dies of the signal (end_signals.h); a lost display ends it through its loop too
// (lost_display.h). Make it before anything that registers work for the program's exit (the
// socket layer's hand-over): that work then runs before the process dies of a signal.
std::unique_ptr<Renderer> CreateRenderer(int& argc, char**& argv);

}  // namespace win::gtk
