#include "simulation/velzim/audio/ZimMciPort.h"

IZimMciPort* ZimDefaultMciPort() {
    // No media control interface in the layer yet: clips stay silent.
    return nullptr;
}
