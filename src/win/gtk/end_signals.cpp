#include "win/gtk/end_signals.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "win/quit.h"

namespace win::gtk {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalExitBase = 128;

// Set once by the handler, on whichever thread the kernel picked: the first end signal, or 0.
std::atomic<int> endingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "used inside a signal handler");
// The handler reaches the main loop by a byte down this pipe: read end, write end.
std::array<int, 2> wake{-1, -1};
// Which of kEndSignals the handler took over (those not ignored at the start).
sigset_t handled;
std::once_flag installed;

bool IgnoredAtStart(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void GiveBackDefault(int signal) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
}

// Async-signal-safe: the default action, then the signal once more, unblocked for this thread
// (inside the handler it is blocked until the handler returns).
void DieBy(int signal) {
    GiveBackDefault(signal);
    raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}

void OnEndSignal(int signal) {
    const int savedErrno = errno;
    int first = 0;
    if (endingSignal.compare_exchange_strong(first, signal)) {
        const char byte = 0;
        // A full pipe already holds a wake-up.
        [[maybe_unused]] const ssize_t written = write(wake[1], &byte, 1);
    } else if (first == signal) {
        DieBy(signal);
    }
    errno = savedErrno;
}

// The last work at the program's exit: from here on the default actions hold (nothing is left
// to clean up), and a signal that came before, however late, ends the process now.
void EndByTheSignalKept() {
    for (int signal : kEndSignals) {
        if (sigismember(&handled, signal) == 1) {
            GiveBackDefault(signal);
        }
    }
    if (const int signal = endingSignal.load()) {
        std::fflush(nullptr);
        DieBy(signal);
        std::_Exit(kSignalExitBase + signal);  // only if the signal could not end the process
    }
}

void Install() {
    sigemptyset(&handled);
    if (pipe2(wake.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
        wake = {-1, -1};
        return;  // no descriptor left: the signals keep their default action
    }
    std::atexit(&EndByTheSignalKept);
    std::at_quick_exit(&EndByTheSignalKept);
    for (int signal : kEndSignals) {
        if (IgnoredAtStart(signal)) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = &OnEndSignal;
        sigemptyset(&action.sa_mask);
        // Other threads' calls carry on: the worker's receive, the hand-over's waits.
        action.sa_flags = SA_RESTART;
        if (sigaction(signal, &action, nullptr) == 0) {
            sigaddset(&handled, signal);
        }
    }
}

}  // namespace

EndSignals::EndSignals() {
    std::call_once(installed, &Install);
    if (wake[0] >= 0) {
        source_ = g_unix_fd_add(wake[0], G_IO_IN, &EndSignals::OnSignalCame, nullptr);
    }
}

EndSignals::~EndSignals() {
    if (source_ != 0) {
        g_source_remove(source_);
    }
}

gboolean EndSignals::OnSignalCame(gint fd, GIOCondition, gpointer) {
    char bytes[16];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
    if (const int signal = endingSignal.load()) {
        PostQuitMessage(kSignalExitBase + signal);
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace win::gtk
