#include "win/gtk/gtk_renderer.h"

#include <gtk/gtk.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>

#include "win/gtk/control_view.h"
#include "win/gtk/dialog_font.h"
#include "win/gtk/dialog_style.h"
#include "win/gtk/dialog_units.h"
#include "win/gtk/end_signals.h"
#include "win/gtk/lost_display.h"
#include "win/gtk/mirror_scope.h"
#include "win/gtk/top_level_view.h"
#include "win/gtk/view_registry.h"
#include "win/ui_thread.h"
#include "win/window.h"

namespace win::gtk {
namespace {

class GtkRenderer final : public Renderer {
  public:
    ~GtkRenderer() override {
        if (DisplayLost()) {
            LeaveViews();
        }
        windows_.clear();
    }

    void WindowChanged(HWND window, Change change) override {
        if (DisplayLost()) {
            if (change == Change::Destroyed) {
                LeaveView(window);
            }
            return;
        }
        const Window* model = FindWindow(window);
        if (change == Change::Destroyed) {
            Forget(window, model);
            return;
        }
        if (model == nullptr) {
            return;
        }
        if (change == Change::Created) {
            Create(window, *model);
            return;
        }
        MirrorScope mirror;
        if (TopLevelView* top = FindTopLevelView(window)) {
            top->Apply(*model, change);
        } else if (ControlView* control = FindControlView(window)) {
            control->Apply(*model, change);
            if (TopLevelView* dialog = FindTopLevelView(model->Parent())) {
                dialog->ControlChanged(change);
            }
        }
    }

    void RunUntil(const std::function<bool()>& done) override {
        for (;;) {
            RunQueuedCalls();
            if (done()) {
                break;
            }
            if (DisplayLost()) {
                WaitForWake();  // GDK's sources would read from the dead connection
            } else {
                g_main_context_iteration(nullptr, TRUE);
            }
        }
    }

    // Thread-safe: a loop blocked in g_main_context_iteration (or, once the display has gone,
    // in WaitForWake) returns, and one that is not blocked yet does not block on its next
    // iteration.
    void Wake() override {
        {
            std::lock_guard lock(wakeMutex_);
            woken_ = true;
        }
        wakeChanged_.notify_all();
        g_main_context_wakeup(nullptr);
    }

    void MoveWithKeyboard(HWND topLevel) override {
        if (DisplayLost()) {
            return;
        }
        if (TopLevelView* view = FindTopLevelView(topLevel)) {
            view->BeginKeyboardMove();
        }
    }

    RECT DialogUnitsToPixels(HWND dialog, RECT dialogUnits) override {
        const Window* model = FindWindow(dialog);
        return MapDialogRect(dialogUnits,
                             MeasureBaseUnits(model != nullptr ? model->Font() : DialogFont{}));
    }

  private:
    void Create(HWND window, const Window& model) {
        if (model.Parent() == nullptr) {
            windows_[window] = std::make_unique<TopLevelView>(window, model);
        } else if (TopLevelView* dialog = FindTopLevelView(model.Parent())) {
            dialog->AddControl(window);
        }
    }

    void Forget(HWND window, const Window* model) {
        if (windows_.erase(window) > 0) {
            // Requests to the display wait in a buffer until the loop runs again; a program that
            // ends after its last window may first wait seconds for the network.
            gdk_display_flush(gdk_display_get_default());
            return;
        }
        if (model != nullptr) {
            if (TopLevelView* dialog = FindTopLevelView(model->Parent())) {
                dialog->RemoveControl(window);
            }
        }
    }

    // Once the display has gone, a window's view is left as it is, never destroyed: taking its
    // widgets down would speak to the dead connection.
    void LeaveView(HWND window) {
        const auto found = windows_.find(window);
        if (found != windows_.end()) {
            [[maybe_unused]] TopLevelView* left = found->second.release();
            windows_.erase(found);
        }
    }
    void LeaveViews() {
        for (auto& [window, view] : windows_) {
            [[maybe_unused]] TopLevelView* left = view.release();
        }
    }

    // The loop once GDK may run no more: calls from other threads still wake it (Wake), and a
    // loop whose end depends on nothing they do looks again now and then.
    void WaitForWake() {
        std::unique_lock lock(wakeMutex_);
        wakeChanged_.wait_for(lock, kLostDisplayPoll, [this] { return woken_; });
        woken_ = false;
    }
    static constexpr std::chrono::milliseconds kLostDisplayPoll{50};

    std::map<HWND, std::unique_ptr<TopLevelView>> windows_;
    std::mutex wakeMutex_;
    std::condition_variable wakeChanged_;
    bool woken_ = false;
    EndSignals endSignals_;
};

}  // namespace

std::unique_ptr<Renderer> CreateRenderer(int& argc, char**& argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("quorvel: cannot open display\n", stderr);
        std::fflush(stderr);
        return nullptr;
    }
    InstallDialogStyle();
    EndOnLostDisplay();
    return std::make_unique<GtkRenderer>();
}

}  // namespace win::gtk
