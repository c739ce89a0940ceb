#pragma once
// The pictures of the sample simulations (and of the framework's test
// module), as one resource image per module.
#include <string>
#include <vector>

#include "resources/pe/ResourcePayloads.h"
#include "simulation/samples/SampleIds.h"

namespace ovsim {

// The resource image of a module kind ("test", "pendulum", "projectile",
// "mirror", "wing");
// empty for an unknown kind.
std::vector<unsigned char> ModulePictures(const std::string& kind);

// A small picture of the kind's first scene for its graphic record, in the
// colours of ThumbnailColours.
ovres::IndexedImage ModuleThumbnail(const std::string& kind);
const ovres::ColourTable& ThumbnailColours();

} // namespace ovsim
