#pragma once
// A resource image as a C++ source that a code library is built with: the
// library then carries its resources under the name the layer looks for.
#include <cstdint>
#include <string>
#include <vector>

namespace ovres {

// Writes the source whole or not at all (a temporary file renamed over OUT);
// false with a message in `error` when it cannot. The image goes under
// `symbol`: "pl_resource_image" is the name LoadLibrary looks for.
bool WriteCarriedImageSource(const std::vector<uint8_t>& image, const std::string& out,
                             const std::string& madeBy, std::string* error,
                             const std::string& symbol = "pl_resource_image");

} // namespace ovres
