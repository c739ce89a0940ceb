#pragma once
// The decoders' libraries are opened the first time a file is read, not when
// the program starts: with what they bring in they are most of the program's
// shared libraries, and nothing before the first sound or movie needs them.
#include <string>

namespace pl::mm {

// Opens them (once); false, and why, when they cannot be.
bool OpenMediaLibraries(std::string* error);

} // namespace pl::mm
