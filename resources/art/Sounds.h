#pragma once
// The program's short interface sounds, synthesised: 22,050 Hz, 16-bit mono.
#include <cstdint>
#include <map>
#include <vector>

namespace ovart {

// WAVE resources by number: 9026 click, 9027 chime, 9028 pop, 9029 page turn,
// 9030 notice, 9032 the wizard dialog's opening flourish.
std::map<uint16_t, std::vector<uint8_t>> InterfaceSounds();

} // namespace ovart
