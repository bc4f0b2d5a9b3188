// The program's end for a UI thread that cannot go back to its loops: its display went away in
// the middle of a call to it, and returning into the toolkit is not safe. As near as it can come
// to the end a close starts: nothing runs on the UI thread any more and every thread waiting for
// it is released (AbandonUiThread), and the process leaves through std::quick_exit with
// `exitCode`, which runs what the program registered for such an end (the socket layer's
// hand-over of the datagrams still waiting to be sent) and destroys no static object under the
// threads that still run (the worker, whose owner on the UI thread's stack never gets back).
#pragma once

namespace win {

// UI thread only. Never returns.
[[noreturn]] void EndFromHere(int exitCode);

}  // namespace win
