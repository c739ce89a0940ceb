// The sounds through SDL's audio device. The device opens on the first sound
// in that sound's format (the program's own sounds share one); a sound in
// another format is converted to it. No device is no error: the program
// runs silent and says so once.
#include "platform/mm/wave_out.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

namespace pl::mm {

namespace {

// Plays one sound at a time by letting SDL's audio thread pull bytes from a buffer. Start opens
// the device if need be, converts the sound and swaps it in under the device lock; SDL then calls
// Fill, which copies bytes out and moves pos_ on until the sound ends or wraps. Stop, Playing and
// TakenMs take the same lock, because SDL holds it while the callback runs.
SDL_AudioFormat SdlFormat(const PcmFormat& f) {
    return f.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
}

class SdlSink : public AudioSink {
public:
    ~SdlSink() override {
        // Closing comes first because it ends the callbacks that use this object. With no device
        // there is nothing to release: Silent has already undone a failed open.
        if (device_) {
            SDL_CloseAudioDevice(device_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    const char* Name() const override { return "sdl"; }

    void Start(std::shared_ptr<const Sound> sound) override {
        if (!Open(sound->wave.format))
            return;
        std::vector<uint8_t> pcm = Convert(sound->wave);
        SDL_LockAudioDevice(device_);
        buffer_ = std::move(pcm);
        pos_ = 0;
        // An empty buffer must not become active: with loop_ set, FillBuffer would go round
        // forever without adding a byte.
        loop_ = sound->loop && !buffer_.empty();
        active_ = !buffer_.empty();
        SDL_UnlockAudioDevice(device_);
        // SDL opens a device paused, so the first callback comes only after the buffer is in
        // place.
        SDL_PauseAudioDevice(device_, 0);
    }
    void Stop() override {
        if (!device_)
            return;
        SDL_LockAudioDevice(device_);
        active_ = false;
        SDL_UnlockAudioDevice(device_);
    }
    bool Playing() override {
        if (!device_)
            return false;
        SDL_LockAudioDevice(device_);
        const bool on = active_;
        SDL_UnlockAudioDevice(device_);
        return on;
    }
    std::optional<uint64_t> TakenMs() override {
        if (!device_ || !format_.FrameBytes() || !format_.rate)
            return std::nullopt;
        SDL_LockAudioDevice(device_);
        const bool on = active_;
        const size_t taken = pos_;
        SDL_UnlockAudioDevice(device_);
        if (!on)
            return std::nullopt;
        // Counts whole frames handed to SDL, which may not have been heard yet: 22050 bytes of
        // two-byte frames at 22050 Hz are 11025 frames, or 500 ms. A loop starts again from 0.
        return static_cast<uint64_t>(taken / format_.FrameBytes()) * 1000u / format_.rate;
    }

private:
    bool Open(const PcmFormat& f) {
        if (device_)
            return true;
        if (failed_)
            return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return Silent(SDL_GetError(), false);
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(f.rate);
        want.format = SdlFormat(f);
        want.channels = static_cast<Uint8>(f.channels);
        want.samples = 1024;
        want.callback = &SdlSink::Fill;
        want.userdata = this;
        // The last 0 allows no format changes, so SDL adapts to the hardware itself and the
        // callback can write in the wanted format.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_, 0);
        if (!device_)
            return Silent(SDL_GetError(), true);
        format_ = f;
        return true;
    }
    // quit is true only when the subsystem had started and must be released. failed_ then keeps
    // this sink from trying again on later sounds.
    bool Silent(const char* why, bool quit) {
        static bool told = false; // once for the program, however often a sink is made
        if (!told)
            std::fprintf(stderr, "ov01k7ms: no audio device (%s); sounds are off\n", why);
        told = true;
        if (quit)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed_ = true;
        return false;
    }
    std::vector<uint8_t> Convert(const Wave& w) {
        if (w.format == format_)
            return w.samples;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, SdlFormat(w.format), static_cast<Uint8>(w.format.channels),
                              static_cast<int>(w.format.rate), SdlFormat(format_),
                              static_cast<Uint8>(format_.channels),
                              static_cast<int>(format_.rate)) < 0)
            return {};
        cvt.len = static_cast<int>(w.samples.size());
        // SDL converts in place, so the buffer needs room for the largest intermediate size, len
        // times len_mult.
        std::vector<uint8_t> buf(w.samples.size() * static_cast<size_t>(cvt.len_mult) + 16);
        std::memcpy(buf.data(), w.samples.data(), w.samples.size());
        cvt.buf = buf.data();
        if (SDL_ConvertAudio(&cvt) != 0)
            return {};
        buf.resize(static_cast<size_t>(cvt.len_cvt));
        return buf;
    }
    static void SDLCALL Fill(void* self, Uint8* out, int len) {
        static_cast<SdlSink*>(self)->FillBuffer(out, static_cast<size_t>(len));
    }
    void FillBuffer(Uint8* out, size_t len) {
        size_t done = 0;
        while (done < len && active_) {
            // A looping 600-byte sound fills a 2048-byte request with 600, 600, 600 and 248 bytes
            // and leaves pos_ at 248.
            size_t n = std::min(len - done, buffer_.size() - pos_);
            std::memcpy(out + done, buffer_.data() + pos_, n);
            done += n;
            pos_ += n;
            if (pos_ == buffer_.size()) {
                if (loop_)
                    pos_ = 0;
                else
                    active_ = false;
            }
        }
        // The rest is silence in the device's format, 0x80 for unsigned 8-bit and 0 for signed
        // 16-bit.
        std::memset(out + done, have_.silence, len - done);
    }

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};
    PcmFormat format_;
    bool failed_ = false;
    // Shared with the audio thread, under the device lock.
    std::vector<uint8_t> buffer_;
    size_t pos_ = 0;
    bool loop_ = false;
    bool active_ = false;
};

} // namespace

std::unique_ptr<AudioSink> MakeSdlSink() {
    return std::make_unique<SdlSink>();
}

} // namespace pl::mm
