#pragma once
// A cursor resource's picture as the pointer shows it.
#include "platform/res/icon_image.h"
#include "platform/screen/pointer.h"

#include <memory>

#include <string>

namespace pl::user {
// A resource name as a key of the loaded-resource tables: "#n" for numbers,
// names in capitals (resource names ignore case).
std::string NameKey(LPCSTR name);
// Null when the image's bits are malformed or in a form cursors never use.
std::shared_ptr<pl::PointerImage> DecodeCursorImage(const pl::res::IconImage& image);
} // namespace pl::user
