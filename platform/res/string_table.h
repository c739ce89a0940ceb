#pragma once
// String resources as strings (Windows-1252), for callers that do not want a buffer.
#include "platform/base/windef.h"

#include <optional>
#include <string>

namespace pl::res {

std::optional<std::string> LoadStringText(HINSTANCE h, UINT id);

} // namespace pl::res
