/*
 * Releases every thread waiting on the UI thread, then leaves through std::quick_exit with the
 * given code.
 */
#include "win/end_from_here.h"

#include <cstdlib>

#include "win/ui_thread.h"

namespace win {

void EndFromHere(int exitCode) {
    AbandonUiThread();
    std::quick_exit(exitCode);
}

}  // namespace win
