#pragma once
// Where the sounds go. Users hear them through SDL's audio device; on the
// headless desktop a recording sink notes what played, from when to when on
// the program's clock and whether it looped. Without an audio device the
// program runs silent and says so once on stderr.
#include "platform/mm/wave_format.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pl::mm {

struct Sound {
    std::string source; // "memory", "resource 9027", "file C:\...", "beep 0"
    Wave wave;
    bool loop = false;
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual const char* Name() const = 0;
    // Starts the sound at once; the player has stopped the one before.
    virtual void Start(std::shared_ptr<const Sound> sound) = 0;
    virtual void Stop() = 0;
    // Whether a sound is still audible (a sound played once ends by itself).
    virtual bool Playing() = 0;
    // How far into the sound playing now the device has taken it, in the
    // sound's milliseconds: the sound's own clock. Empty when nothing plays or
    // the sink keeps no such clock (the recorder's sounds run on the program's).
    virtual std::optional<uint64_t> TakenMs() { return std::nullopt; }
};

std::unique_ptr<AudioSink> MakeRecordingSink();
// SDL's audio device, opened on the first sound in that sound's format.
std::unique_ptr<AudioSink> MakeSdlSink();

// The sink in force: the recorder when the screen is headless, else SDL,
// chosen on the first sound; a sink set here replaces it (nullptr: choose again).
void SetAudioSink(std::unique_ptr<AudioSink> sink);
AudioSink& CurrentSink();

// Plays a parsed sound (the calls of wave.h and MessageBeep end here).
void Play(std::shared_ptr<const Sound> sound);
void StopPlaying();
bool IsPlaying();
// Play for players that share the sink (the media devices, movies): the
// number of the sound started, and a stop that ends it only while it is still
// the sound last started.
uint64_t PlayTagged(std::shared_ptr<const Sound> sound);
void StopIfCurrent(uint64_t tag);
// The sink's clock (TakenMs) for the sound of that number while it is the
// one last started; empty otherwise.
std::optional<uint64_t> TakenMsIfCurrent(uint64_t tag);

// What the recording sink heard, oldest first. endMs is empty while a sound
// still plays; a sound played once ends after its duration unless stopped before.
struct PlayRecord {
    std::string source;
    PcmFormat format;
    std::vector<uint8_t> samples;
    bool loop = false;
    uint64_t startMs = 0;
    std::optional<uint64_t> endMs;
    bool stopped = false; // ended by a stop or a new sound, not by running out
};
std::vector<PlayRecord> PlayLog();
void ClearPlayLog();

} // namespace pl::mm
