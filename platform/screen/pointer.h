#pragma once
// The mouse pointer's shape: a standard one by its IDC_ number, or a picture
// made from a cursor resource.
#include "platform/base/windef.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pl {

struct PointerImage {
    int width = 0;
    int height = 0;
    POINT hotSpot{0, 0};
    std::vector<uint32_t> argb; // top-down rows, 0xAARRGGBB, straight alpha
};

struct PointerShape {
    int standard = 0; // IDC_ number (IDC_ARROW is 32512); ignored when image is set
    std::shared_ptr<const PointerImage> image;
    // No standard shape and no picture: the pointer is hidden (SetCursor(NULL)).
    bool None() const { return !image && standard == 0; }
    bool operator==(const PointerShape& o) const {
        return standard == o.standard && image == o.image;
    }
};

} // namespace pl
