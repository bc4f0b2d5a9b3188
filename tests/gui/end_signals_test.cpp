// SIGINT, SIGTERM and SIGHUP: the program's end through its loop, then its death by the signal
// once what it registered for its exit has run. Each case runs in a child process of its own.
#include <gtest/gtest.h>

#include <glib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "win/gtk/end_signals.h"
#include "win/quit.h"

namespace win::gtk {
namespace {

// The handler's wake-up is in the pipe before raise returns: a few rounds see it.
constexpr int kLoopRounds = 20;

// Stands for the socket layer's hand-over, registered after the renderer was made.
void RegisterExitWork() {
    std::atexit([] { std::fputs(" handed over", stderr); });
}

void RunLoopUntilQuit() {
    for (int i = 0; i < kLoopRounds && !QuitPosted(); ++i) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
}

class EndSignalsTest : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EndSignalsTest, ASignalEndsTheLoopThenKillsTheProcessAfterTheExitWork) {
    struct Case {
        int signal;
        const char* quit;
    };
    for (const Case& c :
         {Case{SIGINT, "quit 130;"}, Case{SIGTERM, "quit 143;"}, Case{SIGHUP, "quit 129;"}}) {
        const auto run = [&c] {
            EndSignals signals;
            RegisterExitWork();
            std::raise(c.signal);
            RunLoopUntilQuit();
            std::fprintf(stderr, "quit %d;", QuitPosted().value_or(0));
            std::exit(0);
        };
        EXPECT_EXIT(run(), ::testing::KilledBySignal(c.signal),
                    std::string(c.quit) + " handed over")
            << "signal " << c.signal;
    }
}

// After the last loop iteration, once the renderer (and its watch) has gone: nothing looks at
// the signal any more, and still the process dies of it at its end.
TEST_F(EndSignalsTest, ASignalAfterTheLastLoopIsNotLost) {
    const auto run = [] {
        { EndSignals signals; }
        RegisterExitWork();
        std::raise(SIGTERM);
        std::fputs("ended normally;", stderr);
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGTERM), "ended normally; handed over");
}

TEST_F(EndSignalsTest, TheSameSignalAgainEndsTheProgramAtOnce) {
    const auto run = [] {
        EndSignals signals;
        std::raise(SIGINT);
        std::raise(SIGINT);
        std::_Exit(0);
    };
    EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGINT), "");
}

// A session's end sends SIGTERM and SIGHUP together: the first one decides.
TEST_F(EndSignalsTest, AnotherSignalWhileEndingChangesNothing) {
    const auto run = [] {
        EndSignals signals;
        RegisterExitWork();
        std::raise(SIGTERM);
        std::raise(SIGHUP);
        std::fputs("went on;", stderr);
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGTERM), "went on; handed over");
}

TEST_F(EndSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
    const auto run = [] {
        std::signal(SIGHUP, SIG_IGN);
        EndSignals signals;
        std::raise(SIGHUP);
        RunLoopUntilQuit();
        std::fprintf(stderr, "quit %s", QuitPosted() ? "posted" : "not posted");
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "quit not posted");
}

}  // namespace
}  // namespace win::gtk
