// The wave player on the headless desktop: which sound plays, for how long,
// looped or not, and what stops it, as the recording sink heard it.
#include "platform/dll/dll.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave.h"
#include "platform/mm/wave_out.h"
#include "platform/res/module_table.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/winuser.h"
#include "resources/pe/PeResourceWriter.h"
#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

// Plays the program's own sounds, library resources, files and beeps through the Windows sound
// calls, then reads the recording sink's log to see what was heard and when. The fixture registers
// the program's resources and switches to a virtual clock, so start and end times can be compared
// exactly. Samples and Duration parse the same resource directly and serve as the expected values.
bool OvRegisterProgramResources();

namespace {

using pl::mm::PlayLog;

class WavePlayer : public ::testing::Test {
protected:
    void SetUp() override {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
        pl::mm::SetAudioSink(nullptr);
        pl::clock::UseVirtual(true);
        ASSERT_TRUE(OvRegisterProgramResources());
        ASSERT_STREQ(pl::mm::CurrentSink().Name(), "recording");
    }
    void TearDown() override {
        pl::mm::SetAudioSink(nullptr);
        pl::clock::UseVirtual(false);
    }
    // A program sound as sndPlaySound gets it from a locked resource.
    LPCSTR Locked(UINT id) {
        // A null module means the program itself. An unknown id gives null, which sndPlaySound
        // would take as a request to stop, so the id must exist.
        HRSRC r = FindResource(nullptr, MAKEINTRESOURCE(id), "WAVE");
        return r ? static_cast<LPCSTR>(LockResource(LoadResource(nullptr, r))) : nullptr;
    }
    std::vector<uint8_t> Samples(UINT id) {
        auto bytes = pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(id), "WAVE");
        // The parse result is used unchecked: the id must name a resource that ParseWave accepts.
        return pl::mm::ParseWave(bytes)->samples;
    }
    uint32_t Duration(UINT id) {
        auto bytes = pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(id), "WAVE");
        return pl::mm::ParseWave(bytes)->DurationMs();
    }
};

TEST_F(WavePlayer, ASoundPlayedOnceEndsAfterItsLength) {
    // Starting away from zero shows that the log holds clock times and not times since the sound
    // began.
    pl::clock::Advance(1000);
    ASSERT_TRUE(sndPlaySound(Locked(9027), SND_ASYNC | SND_MEMORY));
    pl::clock::Advance(100);
    EXPECT_TRUE(pl::mm::IsPlaying());
    auto log = PlayLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].source, "memory");
    EXPECT_EQ(log[0].samples, Samples(9027));
    EXPECT_EQ(log[0].format, (pl::mm::PcmFormat{22050, 1, 16}));
    EXPECT_FALSE(log[0].loop);
    EXPECT_EQ(log[0].startMs, 1000u);
    // A sound still playing has no end time yet.
    EXPECT_FALSE(log[0].endMs);
    pl::clock::Advance(1000);
    EXPECT_FALSE(pl::mm::IsPlaying());
    log = PlayLog();
    // The clock stands at 2100 by now, but the end is logged where the samples ran out.
    EXPECT_EQ(log[0].endMs, 1000u + Duration(9027));
    EXPECT_FALSE(log[0].stopped);
}

TEST_F(WavePlayer, ALoopPlaysUntilStoppedAndANewSoundReplacesTheOld) {
    ASSERT_TRUE(sndPlaySound(Locked(9030), SND_ASYNC | SND_MEMORY | SND_LOOP));
    pl::clock::Advance(5000);
    EXPECT_TRUE(pl::mm::IsPlaying());
    // Replaces the loop at 5000. The next sound replaces this one at 5010 and is itself stopped at
    // 5030, which gives the three log entries below; the refused newcomer leaves none.
    ASSERT_TRUE(PlaySound(MAKEINTRESOURCE(9026), nullptr, SND_RESOURCE | SND_ASYNC));
    pl::clock::Advance(10);
    ASSERT_TRUE(sndPlaySound(Locked(9028), SND_ASYNC | SND_MEMORY | SND_LOOP));
    pl::clock::Advance(20);
    // A sound that plays refuses a newcomer that must not stop it.
    EXPECT_FALSE(sndPlaySound(Locked(9029), SND_ASYNC | SND_MEMORY | SND_NOSTOP));
    // A null sound stops whatever is playing, a loop included.
    ASSERT_TRUE(sndPlaySound(nullptr, 0));
    EXPECT_FALSE(pl::mm::IsPlaying());
    auto log = PlayLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[0].loop);
    EXPECT_EQ(log[0].samples, Samples(9030));
    EXPECT_EQ(log[0].endMs, 5000u);
    EXPECT_TRUE(log[0].stopped);
    EXPECT_EQ(log[1].source, "resource 9026");
    EXPECT_EQ(log[1].startMs, 5000u);
    EXPECT_EQ(log[1].endMs, 5010u);
    EXPECT_EQ(log[2].samples, Samples(9028));
    EXPECT_EQ(log[2].startMs, 5010u);
    EXPECT_EQ(log[2].endMs, 5030u);
    EXPECT_TRUE(log[2].loop);
}

TEST_F(WavePlayer, ASynchronousSoundReturnsWhenItHasPlayed) {
    ASSERT_TRUE(PlaySound(MAKEINTRESOURCE(9029), nullptr, SND_RESOURCE | SND_SYNC));
    // Nothing here advances the clock: the synchronous call moves it on by the length of the sound
    // before it returns.
    EXPECT_EQ(pl::clock::NowMs(), Duration(9029));
    EXPECT_FALSE(pl::mm::IsPlaying());
}

TEST_F(WavePlayer, WavesFromALibraryAndFromFiles) {
    ov::testing::TempDir dir;
    ovres::PeResourceWriter w;
    // The start comes from one call and the end from another, so ResourceBytes has to return a
    // view of the same memory both times.
    const std::vector<uint8_t> chime(
        pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(9027), "WAVE").begin(),
        pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(9027), "WAVE").end());
    w.Add("WAVE", 9100, chime);
    ASSERT_TRUE(w.WriteFile(dir / "lib.dll"));
    HINSTANCE lib = pl::dll::LoadLibraryFromHostPath(dir / "lib.dll");
    ASSERT_NE(lib, nullptr);
    // Without the library's handle, 9100 is looked for in the program and not found. SND_NODEFAULT
    // keeps the beep out of the log.
    EXPECT_FALSE(PlaySound(MAKEINTRESOURCE(9100), nullptr, SND_RESOURCE | SND_NODEFAULT));
    EXPECT_TRUE(PlaySound(MAKEINTRESOURCE(9100), lib, SND_RESOURCE | SND_ASYNC));
    HRSRC r = FindResource(lib, MAKEINTRESOURCE(9100), "WAVE");
    EXPECT_TRUE(sndPlaySound(static_cast<LPCSTR>(LockResource(LoadResource(lib, r))),
                             SND_ASYNC | SND_MEMORY));
    ov::testing::DriveFixture drives;
    drives.File('D', "SOUNDS/CHIME.WAV", std::string(chime.begin(), chime.end()));
    EXPECT_TRUE(sndPlaySound("D:\\sounds\\chime.wav", SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(sndPlaySound("D:\\sounds\\none.wav", SND_ASYNC | SND_NODEFAULT));
    auto log = PlayLog();
    // Only the three successful plays are logged: by resource id, from memory and from the file.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].source, "resource 9100");
    EXPECT_EQ(log[1].source, "memory");
    EXPECT_EQ(log[2].source, "file D:\\sounds\\chime.wav");
    // All three carry copies of one wave, so whichever way it was loaded the samples must match
    // the program's 9027.
    for (const auto& p : log)
        EXPECT_EQ(p.samples, Samples(9027)) << p.source;
    FreeLibrary(lib);
}

TEST_F(WavePlayer, AMissingSoundBeepsUnlessToldNotToAndMessageBeepPlaysItsKind) {
    // The call reports failure and yet plays the default beep, the "beep 0" in the log. The second
    // call, with SND_NODEFAULT, adds nothing.
    EXPECT_FALSE(PlaySound(MAKEINTRESOURCE(4242), nullptr, SND_RESOURCE | SND_ASYNC));
    EXPECT_FALSE(
        PlaySound(MAKEINTRESOURCE(4242), nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT));
    pl::clock::Advance(1000);
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    auto log = PlayLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].source, "beep 0");
    // MB_ICONEXCLAMATION is 0x30, or 48; the log gives the beep's kind in decimal, so 0xFFFFFFFF
    // shows as 4294967295.
    EXPECT_EQ(log[1].source, "beep 48");
    EXPECT_EQ(log[1].startMs, 1000u);
    EXPECT_EQ(log[2].source, "beep 4294967295");
    EXPECT_TRUE(log[1].stopped); // the second beep cut it short
    // Different kinds must also sound different, not just carry different names.
    EXPECT_NE(log[1].samples, log[2].samples);
}

} // namespace
