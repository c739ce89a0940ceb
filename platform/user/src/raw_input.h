#pragma once
// One device event in desktop coordinates, as the screen reports it.
#include "platform/base/windef.h"

namespace pl::user {

struct RawInput {
    // In the order of the screen's event kinds.
    enum Kind { MouseMove, MouseButton, Key, Char, Quit, Restore, Wheel } kind = MouseMove;
    int x = 0, y = 0;
    int button = 0; // 0 left, 1 right, 2 middle
    bool down = false;
    UINT vk = 0;
    BYTE ch = 0;     // Windows-1252
    int notches = 0; // wheel notches, away from the reader positive
};

void HandleRawInput(const RawInput& in);

} // namespace pl::user
