#pragma once
// Window placement shared between the parts of the window manager.
#include "platform/user/src/wnd.h"

namespace pl::user {
MINMAXINFO DefaultMinMaxInfo(const Window* w);
void ResizeDesktop(SIZE s);
// The frame sizes of the classic look.
constexpr int kBorder = 1, kEdge = 2, kDlgFrame = 3, kFrame = 4, kCaption = 19, kSmCaption = 15,
              kScrollWidth = 16, kScrollHeight = 16;
} // namespace pl::user
