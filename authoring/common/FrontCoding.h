#pragma once
// The 6-byte front-coded keys of the master indexes: per key the number of
// characters it shares with the key before it as a reader rebuilds that one
// (0 starts afresh), then its next five characters, NUL-padded.
#include <string>
#include <vector>

namespace ov::authoring {

std::string FrontCodeKeys(const std::vector<std::string>& keys);

} // namespace ov::authoring
