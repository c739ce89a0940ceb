// The one player: it stops the sound before each new one and hands it to
// the sink in force; the recording sink for the headless desktop.
#include "platform/mm/wave_out.h"

#include "platform/kernel/clock.h"
#include "platform/screen/screen.h"

#include <cstring>

namespace pl::mm {

namespace {

// Plays one sound at a time through a replaceable sink, chosen on first use if none was set. Play
// stops the sink and then starts the new sound, and a counter tags each call so that a caller can
// later act only if its own sound is still the latest. The recording sink makes no noise: it logs
// each sound and works out its end from the clock when asked. It examines just the last record,
// which relies on Stop coming before each Start.
class RecordingSink : public AudioSink {
public:
    const char* Name() const override { return "recording"; }
    void Start(std::shared_ptr<const Sound> sound) override {
        PlayRecord r;
        r.source = sound->source;
        r.format = sound->wave.format;
        r.samples = sound->wave.samples;
        r.loop = sound->loop;
        r.startMs = pl::clock::NowMs();
        log_.push_back(std::move(r));
    }
    void Stop() override {
        // Settling first lets a sound that already ran out keep its natural end time and not be
        // marked as stopped.
        Settle();
        if (!log_.empty() && !log_.back().endMs) {
            log_.back().endMs = pl::clock::NowMs();
            log_.back().stopped = true;
        }
    }
    bool Playing() override {
        Settle();
        return !log_.empty() && !log_.back().endMs;
    }
    std::vector<PlayRecord> Log() {
        Settle();
        return log_;
    }
    void Clear() { log_.clear(); }

private:
    // A sound played once has ended when its time is up.
    void Settle() {
        if (log_.empty() || log_.back().endMs || log_.back().loop)
            return;
        PlayRecord& r = log_.back();
        // The end is the computed time, not the time of asking: a 120 ms sound started at 1000 and
        // checked at 5000 ends at 1120.
        const uint64_t due = r.startMs + DurationMs(r.format, r.samples.size());
        if (pl::clock::NowMs() >= due)
            r.endMs = due;
    }
    std::vector<PlayRecord> log_;
};

std::unique_ptr<AudioSink>& Sink() {
    static std::unique_ptr<AudioSink> sink;
    return sink;
}

} // namespace

std::unique_ptr<AudioSink> MakeRecordingSink() {
    return std::make_unique<RecordingSink>();
}

// The old sink is stopped before it is replaced. Passing null makes the next CurrentSink call
// choose a default again.
void SetAudioSink(std::unique_ptr<AudioSink> sink) {
    if (Sink())
        Sink()->Stop();
    Sink() = std::move(sink);
}

AudioSink& CurrentSink() {
    if (!Sink()) {
        if (std::strcmp(pl::GetScreen().Name(), "headless") == 0)
            Sink() = MakeRecordingSink();
        else
            Sink() = MakeSdlSink();
    }
    return *Sink();
}

static uint64_t& LastTag() {
    static uint64_t tag = 0;
    return tag;
}

void Play(std::shared_ptr<const Sound> sound) {
    // Counts even when sound is null, so tags from earlier sounds go stale.
    ++LastTag();
    AudioSink& sink = CurrentSink();
    sink.Stop();
    if (sound)
        sink.Start(std::move(sound));
}

void StopPlaying() {
    CurrentSink().Stop();
}

uint64_t PlayTagged(std::shared_ptr<const Sound> sound) {
    Play(std::move(sound));
    return LastTag();
}

void StopIfCurrent(uint64_t tag) {
    // Tag 0 means no sound, as the first Play already makes the counter 1.
    if (tag && tag == LastTag())
        StopPlaying();
}

std::optional<uint64_t> TakenMsIfCurrent(uint64_t tag) {
    if (!tag || tag != LastTag())
        return std::nullopt;
    return CurrentSink().TakenMs();
}

bool IsPlaying() {
    return CurrentSink().Playing();
}

std::vector<PlayRecord> PlayLog() {
    // Looks at Sink() directly, so asking for the log does not create a sink; without a recording
    // sink the log is empty.
    auto* r = dynamic_cast<RecordingSink*>(Sink().get());
    return r ? r->Log() : std::vector<PlayRecord>{};
}

void ClearPlayLog() {
    if (auto* r = dynamic_cast<RecordingSink*>(Sink().get()))
        r->Clear();
}

} // namespace pl::mm
