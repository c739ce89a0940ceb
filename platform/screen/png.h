#pragma once
// PNG files of surfaces (RGB, 8 bits a channel).
#include "platform/gdi/surface.h"

#include <optional>
#include <string>

namespace pl {
bool SavePng(const Surface& s, const RECT& r, const std::string& path);
std::optional<Surface> LoadPng(const std::string& path);
} // namespace pl
