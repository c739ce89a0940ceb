#pragma once
// libcups, opened the first time the printers are asked for.
#include <string>

namespace pl::print {

// Opens it (once); false, and why, when it cannot be.
bool OpenCups(std::string* error);

} // namespace pl::print
