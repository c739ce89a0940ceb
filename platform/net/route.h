#pragma once
// Whether this machine has a route to a host: the network's own state, as
// the kernel's routing table answers it for the host's address. Nothing is
// sent. A host name is resolved first.
namespace pl::net {

enum class Route { kNone = 0, kPresent = 1, kUnknown = 2 };

// kPresent: a route to the host exists; kNone: the network has none for it
// (it is down, or unplugged); kUnknown: no host, or its name does not resolve.
Route RouteToHost(const char* host);

} // namespace pl::net
