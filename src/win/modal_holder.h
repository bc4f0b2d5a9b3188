// Which window takes the input meant for a top-level window that a modal dialog or box keeps
// disabled: the enabled window that holds it, as Windows activates the last active popup of a
// disabled owner. Renderers use it when a window manager gives the keyboard to the owner.
#pragma once

#include "win/window.h"

namespace win {

// Whether `model` keeps its owner disabled: an owned message box always, an owned dialog while
// its modal loop runs.
bool HoldsOwner(const Window& model);

// An enabled top-level window: itself. A disabled one: the shown window that holds it, the one
// opened last where several do, followed down to the first enabled one (a box over a dialog
// over the main window: the box). Null when there is none. UI thread only.
HWND ModalHolderOf(HWND topLevel);

}  // namespace win
