// Modal runs, nested runs, and the scripted operator's failures instead of hangs.
#include <string>
#include <vector>

#include "win/headless/probe.h"
#include "win/input.h"
#include "win/message_box.h"
#include "win/modal_holder.h"
#include "win/quit.h"
#include "win_test_support.h"

namespace win::testing {
namespace {

using headless::Session;

TEST_F(SessionTest, AModalRunDisablesItsOwnerAndReturnsTheEndCode) {
    Recorder ownerRecorder;
    ownerRecorder.endOnOkCancel = false;
    const HWND owner =
        CreateDialogIndirectParamW(TestDialog(u"主窗口"), nullptr, ownerRecorder.Procedure());
    HWND seen = nullptr;
    // The script is registered before the modal call below because that call does not return until
    // the dialog ends, and the steps play inside its loop. A dialog with no script is reported as
    // unexpected and cancelled, as the failing-operator tests show.
    session.ExpectDialog(u"子窗口")
        .Run([&](HWND dialog) {
            seen = dialog;
            EXPECT_FALSE(IsWindowEnabled(owner));
            EXPECT_TRUE(IsWindowVisible(dialog));
            EXPECT_EQ(FindWindow(dialog)->Owner(), owner);
        })
        .Type(kEditId, u"文字")
        .Press(input::Key::Enter);  // the default push button 1006 does not end it
    Recorder recorder;
    recorder.endOnOkCancel = false;
    // Ends the run with 42 on the default push button, then still hands the message to the
    // recorder, which is why the recorder's commands hold that one BN_CLICKED.
    auto procedure = [inner = recorder.Procedure()](HWND d, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_COMMAND && LOWORD(w) == kDefaultPushId) {
            EndDialog(d, 42);
        }
        return inner(d, m, w, l);
    };

    // Traced: Enter sends WM_COMMAND with kDefaultPushId, the wrapper calls EndDialog(d, 42), and
    // the modal call returns 42.
    EXPECT_EQ(DialogBoxIndirectParamW(TestDialog(u"子窗口"), owner, procedure), 42);

    // `seen` was taken during the run; once the run has returned, that handle no longer names a
    // window.
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(recorder.commands, (std::vector<Command>{{kDefaultPushId, BN_CLICKED}}));
}

// The input a window manager gives a disabled owner goes to the window that holds it: down a
// chain of modal windows to the enabled one, the latest where two hold the same owner.
TEST_F(SessionTest, TheInputOfADisabledOwnerGoesToTheEnabledWindowThatHoldsIt) {
    Recorder mainRecorder;
    mainRecorder.endOnOkCancel = false;
    const HWND main =
        CreateDialogIndirectParamW(TestDialog(u"主窗口"), nullptr, mainRecorder.Procedure());
    HWND dialog = nullptr;
    std::vector<HWND> seenWithBox;
    // A push opens a message box nested inside this dialog's run, so the dialog's remaining
    // scripted steps wait for that box to be answered; Cancel ends the run with IDCANCEL.
    auto procedure = [&](HWND d, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_COMMAND && LOWORD(w) == kPushId) {
            MessageBoxW(d, u"设备ID不能为空", nullptr, MB_OK);
            return 0;
        }
        if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) {
            EndDialog(d, IDCANCEL);
        }
        return DefDlgProcW(d, m, w, l);
    };
    // With nothing modal open, the enabled window is its own holder.
    EXPECT_EQ(ModalHolderOf(main), main) << "an enabled window takes its own input";
    // The click's box is played by the ExpectBox script registered below, before the run starts.
    session.ExpectDialog(u"子窗口")
        .Run([&](HWND d) {
            dialog = d;
            EXPECT_EQ(ModalHolderOf(main), d);
            EXPECT_EQ(ModalHolderOf(d), d);
        })
        .Click(kPushId)
        .Run([&](HWND d) {
            // A modeless dialog of the same owner opened later holds nothing.
            Recorder modeless;
            modeless.endOnOkCancel = false;
            const HWND other =
                CreateDialogIndirectParamW(TestDialog(u"无模式"), main, modeless.Procedure());
            // A modeless dialog of the same owner does not take the owner's input from the modal
            // one.
            EXPECT_EQ(ModalHolderOf(main), d);
            DestroyWindow(other);
        })
        .Press(input::Key::Escape);
    session.ExpectBox(u"设备ID不能为空")
        .Run([&](HWND box) {
            // Each link in the chain main → dialog → box is now disabled except the box, so all
            // three resolve to the box.
            seenWithBox = {ModalHolderOf(main), ModalHolderOf(dialog), ModalHolderOf(box)};
            EXPECT_EQ(seenWithBox, (std::vector<HWND>{box, box, box}));
        })
        .Answer(IDOK);

    EXPECT_EQ(DialogBoxIndirectParamW(TestDialog(u"子窗口"), main, procedure), IDCANCEL);

    // Three entries prove the box's Run step was played; otherwise the vector stays empty.
    EXPECT_EQ(seenWithBox.size(), 3u) << "the box was open";
    EXPECT_EQ(ModalHolderOf(main), main);
    // The dialog was destroyed when its run ended, so asking for its holder gives nullptr.
    EXPECT_EQ(ModalHolderOf(dialog), nullptr) << "a window that is gone has no holder";
}

TEST_F(SessionTest, ADisabledWindowThatNothingHoldsHasNoHolder) {
    Recorder recorder;
    recorder.endOnOkCancel = false;
    const HWND main =
        CreateDialogIndirectParamW(TestDialog(u"主窗口"), nullptr, recorder.Procedure());
    // Disabled without any modal window holding it, so the search finds nothing.
    EnableWindow(main, FALSE);
    EXPECT_EQ(ModalHolderOf(main), nullptr);
}

TEST_F(SessionTest, NestedRunsEachEndTheirOwnLoop) {
    INT_PTR innerResult = 0;
    HWND outer = nullptr;
    auto outerProcedure = [&](HWND d, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_COMMAND && LOWORD(w) == kPushId) {
            outer = d;
            Recorder inner;
            // The inner run is made inside the outer's handler; it disables the outer dialog until
            // it returns.
            innerResult = DialogBoxIndirectParamW(TestDialog(u"内层"), d, inner.Procedure());
            EXPECT_TRUE(IsWindowEnabled(d)) << "the outer dialog is usable again";
            return 0;
        }
        if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) {
            EndDialog(d, IDCANCEL);
        }
        return DefDlgProcW(d, m, w, l);
    };
    // Both scripts are registered up front; the outer's Escape plays only after the inner run has
    // returned to this handler.
    session.ExpectDialog(u"外层").Click(kPushId).Press(input::Key::Escape);
    session.ExpectDialog(u"内层")
        .Run([&](HWND) { EXPECT_FALSE(IsWindowEnabled(outer)); })
        .Press(input::Key::Escape);

    EXPECT_EQ(DialogBoxIndirectParamW(TestDialog(u"外层"), nullptr, outerProcedure), IDCANCEL);
    EXPECT_EQ(innerResult, IDCANCEL);
    ASSERT_EQ(session.Shown().size(), 2u);
    // Shown() lists the dialogs in the order they appeared: the outer first, then the inner.
    EXPECT_EQ(session.Shown()[1].caption, u"内层");
}

TEST_F(SessionTest, AQuitEndsTheModalLoopsInnermostFirstAndNoDialogOrBoxOpensAfterIt) {
    std::vector<std::string> afterInner;
    HWND inner = nullptr;
    auto outerProcedure = [&](HWND d, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_COMMAND && LOWORD(w) == kPushId) {
            Recorder recorder;
            const INT_PTR innerResult =
                DialogBoxIndirectParamW(TestDialog(u"内层"), d, recorder.Procedure());
            afterInner.push_back("inner " + std::to_string(innerResult));
            // What the handler tries next, as a tool's handler shows a message after a refusal.
            afterInner.push_back("box " +
                                 std::to_string(MessageBoxW(d, u"请先选择设备", nullptr, MB_OK)));
            afterInner.push_back("dialog " + std::to_string(DialogBoxIndirectParamW(
                                                 TestDialog(u"又一个"), d, recorder.Procedure())));
            return 0;
        }
        return DefDlgProcW(d, m, w, l);
    };
    session.ExpectDialog(u"外层").Click(kPushId);
    session.ExpectDialog(u"内层").Run([&](HWND dialog) {
        inner = dialog;
        // Posting the quit from inside the inner run ends it with -1. The handler's next box then
        // returns 0 and its next dialog -1, neither shown; the outer run also returns -1.
        PostQuitMessage(143);
    });

    EXPECT_EQ(DialogBoxIndirectParamW(TestDialog(u"外层"), nullptr, outerProcedure), -1);

    EXPECT_EQ(afterInner, (std::vector<std::string>{"inner -1", "box 0", "dialog -1"}));
    EXPECT_FALSE(IsWindow(inner));
    // Only the outer and inner dialogs; "又一个" was never shown.
    EXPECT_EQ(session.Shown().size(), 2u) << "nothing opened after the quit";
    EXPECT_TRUE(TopLevelWindows().empty());
    // The quit code stays readable after every loop has ended.
    EXPECT_EQ(QuitPosted(), 143);
}

// EndDialog during WM_INITDIALOG gives the end code without showing the dialog, so no script is
// needed and Shown() stays empty.
TEST_F(SessionTest, ADialogEndedInItsInitialisationIsNeverShown) {
    auto procedure = [](HWND d, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_INITDIALOG) {
            EndDialog(d, 7);
            return TRUE;
        }
        return DefDlgProcW(d, m, w, l);
    };
    EXPECT_EQ(DialogBoxIndirectParamW(TestDialog(), nullptr, procedure), 7);
    EXPECT_TRUE(session.Shown().empty());
}

// A posted quit belongs to its session: it is cleared when a new session is installed.
TEST(QuitWithoutRenderer, IsForgottenWhenTheNextRendererIsInstalled) {
    {
        headless::Session first;
        PostQuitMessage(130);
        EXPECT_EQ(QuitPosted(), 130);
    }
    headless::Session second;
    EXPECT_FALSE(QuitPosted());
}

TEST(ModalRunWithoutRenderer, CannotRun) {
    // With no Session installed, the run fails at once with -1 and leaves no window behind.
    EXPECT_EQ(DialogBoxIndirectParamW(TestDialog(), nullptr, nullptr), -1);
    EXPECT_TRUE(TopLevelWindows().empty());
}

// A session whose failures are collected instead of failing the test.
class FailingOperatorTest : public ::testing::Test {
  protected:
    // Declared before `session` so the vector exists when the callback is bound, and is destroyed
    // after it, when the session's end-of-life reports still land here.
    std::vector<std::string> failures;
    std::unique_ptr<Session> session = std::make_unique<Session>(
        [this](const std::string& message) { failures.push_back(message); });

    // Substring match, so a test names only the part of the message it cares about.
    bool Reported(const std::string& part) const {
        for (const std::string& failure : failures) {
            if (failure.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(FailingOperatorTest, AnUnexpectedDialogFailsWithItsCaptionAndIsCancelled) {
    Recorder recorder;
    // The cancelled dialog ends with IDCANCEL, and exactly one failure is reported.
    EXPECT_EQ(DialogBoxIndirectParamW(TestDialog(u"意外的对话框"), nullptr, recorder.Procedure()),
              IDCANCEL);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Reported("unexpected dialog \"意外的对话框\""));
}

TEST_F(FailingOperatorTest, ADialogLeftOpenWhenItsScriptRanOutFails) {
    // One step only: after the click the script is exhausted, so the still-open dialog is
    // cancelled and reported, though the click itself was recorded.
    session->ExpectDialog(u"测试对话框").Click(kPushId);
    Recorder recorder;
    EXPECT_EQ(DialogBoxIndirectParamW(TestDialog(), nullptr, recorder.Procedure()), IDCANCEL);
    EXPECT_EQ(recorder.commands, (std::vector<Command>{{kPushId, BN_CLICKED}}));
    EXPECT_TRUE(Reported("script ran out"));
}

TEST_F(FailingOperatorTest, AnUnexpectedBoxFailsWithItsTextAndGetsItsLastButton) {
    // MB_YESNO's last button is No, hence IDNO.
    EXPECT_EQ(MessageBoxW(nullptr, u"要继续吗？", u"问题", MB_YESNO), IDNO);
    EXPECT_TRUE(Reported("unexpected message box \"问题\" with text \"要继续吗？\""));
}

TEST_F(FailingOperatorTest, StepsTheOperatorCannotDoAndStepsLeftOverAreReported) {
    // The disabled button (control 1005) cannot be clicked and is reported, but playback goes on:
    // Escape closes the dialog, leaving the click on control 1000 unplayed.
    session->ExpectDialog(u"测试对话框")
        .Click(kDisabledPushId)
        .Press(input::Key::Escape)
        .Click(kPushId);
    Recorder recorder;
    EXPECT_EQ(DialogBoxIndirectParamW(TestDialog(), nullptr, recorder.Procedure()), IDCANCEL);
    EXPECT_TRUE(Reported("could not click control 1005"));
    EXPECT_TRUE(Reported("closed with scripted steps left, the next: click control 1000"));
}

TEST_F(FailingOperatorTest, ExpectationsNeverMetAreReportedAtTheEnd) {
    session->ExpectBox(u"从未出现");
    // Destroying the session is what reports expectations that never matched.
    session.reset();
    EXPECT_TRUE(Reported("expected message box with text \"从未出现\" was never shown"));
}

}  // namespace
}  // namespace win::testing
