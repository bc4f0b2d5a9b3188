// The keyboard that a window manager gives a top-level window disabled by a modal dialog or box
// (IceWM activates an owner that is clicked) goes to the enabled window that holds it
// (win/modal_holder.h), which is brought forward, as Windows activates the last active popup of a
// disabled owner. Without this the disabled window would swallow every key.
#pragma once

#include <gtk/gtk.h>

#include "win/types.h"

namespace win::gtk {

// A key pressed or released in the disabled `topLevel`: handled by the holder as if typed there.
// False when nothing holds it.
bool PassKeyToHolder(HWND topLevel, const GdkEventKey* event);

// The disabled `topLevel` got the keyboard focus: the holder is activated in its place.
void BringHolderForward(HWND topLevel);

}  // namespace win::gtk
