#pragma once
// The host pointer of the SDL window: standard shapes as the system's own
// cursors, pictures as colour cursors scaled with the desktop.
#include "platform/screen/pointer.h"

struct SDL_Cursor;

namespace pl::sdl {

class Pointer {
public:
    Pointer() = default;
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;
    ~Pointer();

    void Set(const PointerShape& shape, double scale);
    void Show(bool visible);
    // The window changed size: pictures follow the new scale.
    void Rescale(double scale);
    // The display is gone: the cursor is left to the dead connection, not freed.
    void Abandon() { cursor_ = nullptr; }

private:
    void Apply();
    SDL_Cursor* cursor_ = nullptr;
    PointerShape shape_;
    double scale_ = 1.0;
    bool visible_ = true;
    bool built_ = false;
};

} // namespace pl::sdl
