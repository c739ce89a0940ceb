#pragma once
// A cursor resource's picture as the pointer shows it.
#include "platform/res/icon_image.h"
#include "platform/screen/pointer.h"

#include <memory>

namespace pl::user {
// Null when the image's bits are malformed or in a form cursors never use.
std::shared_ptr<pl::PointerImage> DecodeCursorImage(const pl::res::IconImage& image);
} // namespace pl::user
