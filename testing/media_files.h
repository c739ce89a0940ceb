#pragma once
// Sound and movie files for tests, made on the spot: tones with our own wave
// writer, movies with the ffmpeg tool from its generated test pictures and tones.
#include <cstdint>
#include <string>

namespace ov::testing {

// A 16-bit mono tone of ms milliseconds at rate Hz.
void WriteToneWave(const std::string& hostPath, uint32_t ms, uint32_t rate = 22050);

struct MovieShape {
    int width = 64;
    int height = 48;
    int fps = 10;
    double seconds = 2;
    bool audio = true;
    bool video = true;
    bool halvedColour = false; // colour at half height and width (4:2:0), as most movies are
};
// FALSE (with the tool's complaint on stderr) when ffmpeg is missing or fails.
bool MakeMovie(const std::string& hostPath, const MovieShape& shape = {});

} // namespace ov::testing
