#include "win/modal_holder.h"

#include <vector>

namespace win {
namespace {

// The windows held by each other form a chain no longer than the windows there are; the bound
// only keeps a broken chain from looping.
constexpr int kMaxChain = 64;

HWND LatestHolder(HWND owner) {
    HWND latest = nullptr;
    for (HWND candidate : TopLevelWindows()) {
        const Window* model = FindWindow(candidate);
        if (model != nullptr && model->Owner() == owner && model->Visible() && HoldsOwner(*model)) {
            latest = candidate;
        }
    }
    return latest;
}

}  // namespace

bool HoldsOwner(const Window& model) {
    return model.Owner() != nullptr && (model.IsMessageBox() || model.IsModalRunning());
}

HWND ModalHolderOf(HWND topLevel) {
    HWND current = topLevel;
    for (int step = 0; step < kMaxChain && current != nullptr; ++step) {
        const Window* model = FindWindow(current);
        if (model == nullptr) {
            return nullptr;
        }
        if (model->Enabled()) {
            return current;
        }
        current = LatestHolder(current);
    }
    return nullptr;
}

}  // namespace win
