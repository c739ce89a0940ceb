// The wave player: its cache, which sound plays, looping, stopping, and what
// a sound in no module or a cache that is full does.
#include "platform/dll/dll.h"
#include "platform/mm/wave_out.h"
#include "platform/res/module_table.h"
#include "resources/pe/PeResourceWriter.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"
#include "ui/sound/Audio.h"

using ov::testing::UiTest;

namespace {

class AudioTest : public UiTest {
protected:
    // A library of tiny distinct waves numbered from first, in place of the size-class library.
    void UseLibrary(UINT first, int count) {
        ovres::PeResourceWriter w;
        for (int i = 0; i < count; ++i) {
            std::vector<uint8_t> samples(220, static_cast<uint8_t>(i));
            w.Add("WAVE", static_cast<uint16_t>(first + i),
                  pl::mm::MakeWaveFile({22050, 1, 8}, samples));
        }
        ASSERT_TRUE(w.WriteFile(dir / "lib.dll"));
        desk.app->FreeResolutionLibrary();
        desk.app->UseResolutionLibrary(pl::dll::LoadLibraryFromHostPath(dir / "lib.dll"));
        ASSERT_NE(desk.app->GetResolutionLibrary(), nullptr);
    }
    ov::testing::TempDir dir;
};

TEST_F(AudioTest, StartsWithTheFiveInterfaceSounds) {
    CAudio audio;
    ASSERT_EQ(audio.GetCachedCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(audio.GetCachedID(i), 9026u + i);
    EXPECT_TRUE(pl::mm::PlayLog().empty());
}

TEST_F(AudioTest, ALoopPlaysUntilStopOrTheNextSound) {
    CAudio audio;
    ASSERT_TRUE(audio.Play(9027, TRUE));
    desk.Advance(3000);
    ASSERT_TRUE(audio.Play(9026, FALSE));
    desk.Advance(1000);
    ASSERT_TRUE(audio.Play(9030, TRUE));
    desk.Advance(500);
    EXPECT_TRUE(audio.Stop());
    EXPECT_FALSE(audio.Stop());
    const auto log = pl::mm::PlayLog();
    ASSERT_EQ(log.size(), 3u);
    auto wave = [](UINT id) {
        return pl::mm::ParseWave(pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(id), "WAVE"))
            ->samples;
    };
    EXPECT_EQ(log[0].samples, wave(9027));
    EXPECT_TRUE(log[0].loop);
    EXPECT_EQ(log[0].endMs, 3000u);
    EXPECT_EQ(log[1].samples, wave(9026));
    EXPECT_FALSE(log[1].loop);
    EXPECT_FALSE(log[1].stopped); // it ran out long before the next one
    EXPECT_EQ(log[2].startMs, 4000u);
    EXPECT_EQ(log[2].endMs, 4500u);
    EXPECT_TRUE(log[2].stopped);
}

TEST_F(AudioTest, ASoundInNoModuleStopsThePreviousOneAndPlaysNothing) {
    {
        CAudio audio;
        EXPECT_FALSE(audio.Play(4242, FALSE));
        EXPECT_FALSE(audio.Stop()); // nothing had been playing
    }
    CAudio audio;
    ASSERT_TRUE(audio.Play(9028, TRUE));
    EXPECT_FALSE(audio.Play(4242, FALSE));
    EXPECT_FALSE(pl::mm::IsPlaying());
    EXPECT_TRUE(audio.Stop()); // the flag from before still stood
    EXPECT_FALSE(audio.Stop());
    EXPECT_EQ(pl::mm::PlayLog().size(), 1u);
    EXPECT_EQ(audio.GetCachedCount(), 5);
}

TEST_F(AudioTest, LibrarySoundsJoinTheCacheWhichNeverGrowsPastAHundred) {
    UseLibrary(9100, 101);
    CAudio audio;
    for (UINT id = 9100; id < 9195; ++id)
        ASSERT_TRUE(audio.Play(id, FALSE)) << id;
    EXPECT_EQ(audio.GetCachedCount(), 100);
    // Past a hundred the sound used longest ago makes room: the preloaded 9026.
    ASSERT_TRUE(audio.Play(9195, FALSE));
    EXPECT_EQ(audio.GetCachedCount(), 100);
    EXPECT_EQ(audio.GetCachedID(0), 9195u);
    ASSERT_TRUE(audio.Play(9026, TRUE)); // loaded again, over the next oldest
    EXPECT_EQ(audio.GetCachedID(1), 9026u);
    const auto log = pl::mm::PlayLog();
    ASSERT_EQ(log.size(), 97u);
    EXPECT_EQ(log[95].samples, std::vector<uint8_t>(220, 95));
    EXPECT_TRUE(log.back().loop);
}

} // namespace
