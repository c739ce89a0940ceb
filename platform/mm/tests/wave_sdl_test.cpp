// The SDL sink for real: SDL's disk driver writes what reaches the device to
// a file, and a driver that does not exist leaves the program silent.
#include "platform/mm/wave.h"
#include "platform/mm/wave_out.h"
#include "platform/res/module_table.h"
#include "platform/res/resource.h"
#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

bool OvRegisterProgramResources();

namespace {

class SdlSound : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OvRegisterProgramResources()); }
    void TearDown() override {
        pl::mm::SetAudioSink(nullptr);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

TEST_F(SdlSound, TheDiskDriverReceivesTheSamplesOfTheWave) {
    ov::testing::TempDir dir;
    const std::string out = dir / "device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    pl::mm::SetAudioSink(pl::mm::MakeSdlSink());
    ASSERT_TRUE(PlaySound(MAKEINTRESOURCE(9027), nullptr, SND_RESOURCE | SND_ASYNC));
    // The device plays in real time on its own thread; wait for it to finish (bounded).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pl::mm::IsPlaying() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(pl::mm::IsPlaying());
    pl::mm::SetAudioSink(nullptr); // closes the device and its file
    const std::string written = ov::testing::ReadHostFile(out);
    auto wave = pl::mm::ParseWave(pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(9027), "WAVE"));
    ASSERT_TRUE(wave);
    ASSERT_GE(written.size(), wave->samples.size());
    // The device runs in the wave's own format, so its samples arrive byte for byte.
    const std::string samples(wave->samples.begin(), wave->samples.end());
    EXPECT_NE(written.find(samples), std::string::npos)
        << written.size() << " bytes written, " << samples.size() << " expected in them";
}

// The device's clock: how much of the sound it has taken, growing as it
// plays, for the sound last started only, and gone when the sound ends.
TEST_F(SdlSound, TheDeviceTellsHowMuchOfTheSoundItHasTaken) {
    ov::testing::TempDir dir;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "device.raw").c_str(), 1);
    pl::mm::SetAudioSink(pl::mm::MakeSdlSink());
    auto sound = std::make_shared<pl::mm::Sound>();
    sound->wave.format = {22050, 1, 16};
    sound->wave.samples.assign(22050 * 2 / 2, 0); // half a second
    const uint64_t tag = pl::mm::PlayTagged(sound);
    std::optional<uint64_t> first, later;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        const auto taken = pl::mm::TakenMsIfCurrent(tag);
        if (!taken)
            break;
        if (!first && *taken > 0)
            first = taken;
        if (first)
            later = taken;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(first && later);
    EXPECT_GT(*later, *first);
    EXPECT_LE(*later, 500u);
    EXPECT_FALSE(pl::mm::IsPlaying());
    EXPECT_FALSE(pl::mm::TakenMsIfCurrent(tag));
    // Another sound's number is not the current one.
    pl::mm::PlayTagged(sound);
    EXPECT_FALSE(pl::mm::TakenMsIfCurrent(tag));
}

TEST_F(SdlSound, WithoutADeviceTheProgramRunsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        pl::mm::SetAudioSink(pl::mm::MakeSdlSink());
        EXPECT_TRUE(PlaySound(MAKEINTRESOURCE(9026), nullptr, SND_RESOURCE | SND_ASYNC));
        EXPECT_FALSE(pl::mm::IsPlaying());
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string line = "ov01k7ms: no audio device";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(err.find(line), err.rfind(line)) << err;
}

} // namespace
