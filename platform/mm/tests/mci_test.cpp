// The media devices on the headless desktop: opening by file and alias, the
// modes a device goes through, its notices, and what the recorder heard.
#include "platform/kernel/clock.h"
#include "platform/mm/mci.h"
#include "platform/mm/wave_out.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/winuser.h"
#include "testing/drive_fixture.h"
#include "testing/media_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Sends MCI commands to wave and movie devices and checks the result from three sides: the status
// the device reports, the MM_MCINOTIFY messages posted to a hidden window, and the log of the
// recording sink. The fixture sets up the screen, sink, virtual clock, window and a tone file; its
// helpers wrap the parameter blocks. Time moves only through the virtual clock, so positions and
// ends can be worked out in advance. Notices are compared as pairs of outcome and device id.
struct Notice {
    WPARAM how;
    LPARAM device;
    bool operator==(const Notice&) const = default;
};

class Mci : public ::testing::Test {
protected:
    void SetUp() override {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
        // A null sink puts the recording one in place, which the check below confirms; PlayLog
        // depends on it.
        pl::mm::SetAudioSink(nullptr);
        pl::clock::UseVirtual(true);
        ASSERT_STREQ(pl::mm::CurrentSink().Name(), "recording");
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "MciTestWindow";
        RegisterClass(&wc);
        // Notices are posted to this window, so it must exist before a device is opened with it as
        // callback.
        wnd = CreateWindowEx(0, "MciTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
        ASSERT_TRUE(wnd);
        ov::testing::WriteToneWave(drive.discRoot() + "/TONE.WAV", 2000);
    }
    void TearDown() override {
        // Devices are closed while the window they notify still exists, and before the sink and
        // clock are put back.
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
        DestroyWindow(wnd);
        pl::mm::SetAudioSink(nullptr);
        pl::clock::UseVirtual(false);
    }

    // The window is passed along, but without MCI_NOTIFY, so opening posts no notice. The id is
    // written on failure too, so callers must look at the error first.
    MCIERROR Open(const char* file, const char* alias, MCIDEVICEID* id) {
        MCI_OPEN_PARMS p{};
        p.dwCallback = reinterpret_cast<DWORD_PTR>(wnd);
        p.lpstrElementName = file;
        p.lpstrAlias = alias;
        MCIERROR err = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS,
                                      reinterpret_cast<DWORD_PTR>(&p));
        *id = p.wDeviceID;
        return err;
    }
    // The range is passed with every call. The last argument replaces MCI_NOTIFY rather than
    // adding to it, so a caller that wants both waiting and a notice has to name both.
    MCIERROR Play(MCIDEVICEID id, DWORD from, DWORD to, DWORD_PTR more = MCI_NOTIFY) {
        MCI_PLAY_PARMS p{reinterpret_cast<DWORD_PTR>(wnd), from, to};
        return mciSendCommand(id, MCI_PLAY, MCI_FROM | MCI_TO | more,
                              reinterpret_cast<DWORD_PTR>(&p));
    }
    // With the default MCI_WAIT the command asks for no notice of its own; a notice seen
    // afterwards belongs to an earlier play or resume.
    MCIERROR Simple(MCIDEVICEID id, UINT msg, DWORD_PTR flags = MCI_WAIT) {
        MCI_GENERIC_PARMS p{reinterpret_cast<DWORD_PTR>(wnd)};
        return mciSendCommand(id, msg, flags, reinterpret_cast<DWORD_PTR>(&p));
    }
    DWORD_PTR Status(MCIDEVICEID id, DWORD item) {
        MCI_STATUS_PARMS p{};
        p.dwItem = item;
        // A failed query is recorded but does not end the test, so the value returned after it may
        // mean nothing.
        EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                                 reinterpret_cast<DWORD_PTR>(&p)),
                  0u);
        return p.dwReturn;
    }
    std::vector<Notice> Notices() {
        std::vector<Notice> out;
        MSG m;
        // Messages are removed as they are read, so each call gives only the notices since the
        // call before. The filter leaves other messages in the queue.
        while (PeekMessage(&m, wnd, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE))
            out.push_back({m.wParam, m.lParam});
        return out;
    }

    ov::testing::DriveFixture drive;
    HWND wnd = nullptr;
};

TEST_F(Mci, OpensByExtensionAndAliasAndRefusesClearly) {
    ov::testing::WriteHostFile(drive.discRoot() + "/NOISE.WAV", "RIFF junk that is not a wave");
    ov::testing::WriteHostFile(drive.discRoot() + "/TEXT.TXT", "words");
    MCIDEVICEID id = 0, other = 0;
    // The file was written as TONE.WAV and the alias is looked up below in another case: neither
    // file names nor aliases depend on case.
    ASSERT_EQ(Open("D:\\tone.wav", "zimaudio1", &id), 0u);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(mciGetDeviceID("ZimAudio1"), id);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), static_cast<DWORD_PTR>(MCI_MODE_STOP));
    // No time format has been set yet, so this also shows that milliseconds are the default.
    EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 2000u);

    // The first row repeats a file that opens well, so only the alias, still in use, can be the
    // reason for the refusal.
    struct Case {
        const char* file;
        const char* alias;
        MCIERROR err;
    } cases[] = {
        {"D:\\tone.wav", "zimaudio1", MCIERR_DUPLICATE_ALIAS},
        {"D:\\missing.wav", "a", MCIERR_FILE_NOT_FOUND},
        {"D:\\noise.wav", "b", MCIERR_INVALID_FILE},
        {"D:\\text.txt", "c", MCIERR_EXTENSION_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Open(c.file, c.alias, &other), c.err);
        char text[128];
        EXPECT_TRUE(mciGetErrorString(c.err, text, sizeof text));
        // More than ten characters shows that the code has a real message, without fixing its
        // wording.
        EXPECT_GT(std::strlen(text), 10u);
    }
    // A refused open must not leave its alias behind.
    EXPECT_EQ(mciGetDeviceID("b"), 0u);
    EXPECT_EQ(Simple(id, MCI_CLOSE), 0u);
    EXPECT_EQ(Simple(id, MCI_STOP), static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
    EXPECT_EQ(mciGetDeviceID("zimaudio1"), 0u);
}

// Each step: a command (or moving the clock on), then the mode, the position
// and the notices that came.
TEST_F(Mci, ModesPositionsAndNotices) {
    MCIDEVICEID id = 0;
    ASSERT_EQ(Open("D:\\TONE.WAV", "clip", &id), 0u);
    MCI_SET_PARMS set{0, MCI_FORMAT_MILLISECONDS, 0};
    ASSERT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT,
                             reinterpret_cast<DWORD_PTR>(&set)),
              0u);
    // A notice carries the device id in its LPARAM.
    const auto L = static_cast<LPARAM>(id);
    enum Step { kPlay500to1500, kAdvance200, kPause, kResume, kStop, kPlayAgain, kAdvance2000 };
    // The rows build on each other. 500 plus 200 gives 700; the pause holds it there while the
    // clock moves, and after the resume another 200 gives 900. Playing again goes back to 500, so
    // the order of the rows must stay.
    struct Case {
        Step step;
        DWORD_PTR mode;
        DWORD_PTR pos;
        std::vector<Notice> notices;
    } cases[] = {
        {kPlay500to1500, MCI_MODE_PLAY, 500, {}},
        {kAdvance200, MCI_MODE_PLAY, 700, {}},
        {kPause, MCI_MODE_PAUSE, 700, {{MCI_NOTIFY_ABORTED, L}}},
        {kAdvance200, MCI_MODE_PAUSE, 700, {}},
        {kResume, MCI_MODE_PLAY, 700, {}},
        {kAdvance200, MCI_MODE_PLAY, 900, {}},
        {kPlayAgain, MCI_MODE_PLAY, 500, {{MCI_NOTIFY_SUPERSEDED, L}}},
        {kStop, MCI_MODE_STOP, 500, {{MCI_NOTIFY_ABORTED, L}}},
        {kPlayAgain, MCI_MODE_PLAY, 500, {}},
        {kAdvance2000, MCI_MODE_STOP, 1500, {{MCI_NOTIFY_SUCCESSFUL, L}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        switch (c.step) {
        case kPlay500to1500:
        case kPlayAgain:
            ASSERT_EQ(Play(id, 500, 1500), 0u);
            break;
        case kAdvance200:
            pl::clock::Advance(200);
            break;
        case kAdvance2000:
            pl::clock::Advance(2000);
            break;
        case kPause:
            ASSERT_EQ(Simple(id, MCI_PAUSE), 0u);
            break;
        case kResume:
            // The resume asks for a notice of its own, since the pause has used up the first
            // play's. That request is the one the next play supersedes.
            ASSERT_EQ(Simple(id, MCI_RESUME, MCI_NOTIFY), 0u);
            break;
        case kStop:
            ASSERT_EQ(Simple(id, MCI_STOP), 0u);
            break;
        }
        EXPECT_EQ(Status(id, MCI_STATUS_MODE), c.mode);
        // Looking for messages moves the virtual clock on by a millisecond.
        EXPECT_NEAR(static_cast<double>(Status(id, MCI_STATUS_POSITION)), c.pos, 5.0);
        EXPECT_EQ(Notices(), c.notices);
    }
    // The recorder heard each play's range: 1000 ms, then the 800 ms left after
    // the pause, and so on; the last one ran out by itself.
    auto log = pl::mm::PlayLog();
    // Four entries: the first play, the resumed rest and the two later plays. A resume counts as a
    // new sound for the sink.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].source, "mci clip D:\\TONE.WAV");
    // 1000 ms at 22050 Hz with two bytes a frame is 44100 bytes. The whole range is logged even
    // though the pause cut it off.
    EXPECT_EQ(log[0].samples.size(), 22050u * 2);
    EXPECT_TRUE(log[0].stopped);
    // 800 ms is 35280 bytes; the tolerance is about 220 bytes, or 5 ms.
    EXPECT_NEAR(static_cast<double>(log[1].samples.size()), 22050 * 2 * 0.8, 22050 * 2 * 0.005);
    EXPECT_FALSE(log[3].stopped);
    // The clock jumped 2000 ms, yet the end is logged at the moment the range ran out.
    EXPECT_EQ(*log[3].endMs - log[3].startMs, 1000u);
}

TEST_F(Mci, RangesTimeFormatsAndWaiting) {
    MCIDEVICEID id = 0;
    ASSERT_EQ(Open("D:\\TONE.WAV", "clip", &id), 0u);
    // The tone is 2000 ms long, so an end of 2500 lies outside it; the next call has its start
    // after its end.
    EXPECT_EQ(Play(id, 1500, 2500), static_cast<MCIERROR>(MCIERR_OUTOFRANGE));
    EXPECT_EQ(Play(id, 800, 400), static_cast<MCIERROR>(MCIERR_OUTOFRANGE));
    MCI_SET_PARMS set{0, 8 /* bytes */, 0};
    EXPECT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)),
              static_cast<MCIERROR>(MCIERR_BAD_TIME_FORMAT));
    EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_WAIT, 0),
              static_cast<MCIERROR>(MCIERR_NULL_PARAMETER_BLOCK));
    const uint64_t t0 = pl::clock::NowMs();
    // With both flags the call returns after the sound has ended and still posts the notice. The
    // wait itself moves the virtual clock, by exactly the 300 ms played.
    ASSERT_EQ(Play(id, 0, 300, MCI_WAIT | MCI_NOTIFY), 0u);
    EXPECT_EQ(pl::clock::NowMs() - t0, 300u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), static_cast<DWORD_PTR>(MCI_MODE_STOP));
    EXPECT_EQ(Notices(), (std::vector<Notice>{{MCI_NOTIFY_SUCCESSFUL, static_cast<LPARAM>(id)}}));
    // A play without a range goes from where the last one stopped to the end.
    MCI_PLAY_PARMS p{reinterpret_cast<DWORD_PTR>(wnd), 0, 0};
    // Without MCI_FROM and MCI_TO the zeros in the block are ignored. The play runs from 300 to
    // 2000, so it is still going after 1699 ms and ends with one more.
    ASSERT_EQ(mciSendCommand(id, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&p)), 0u);
    pl::clock::Advance(1699);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), static_cast<DWORD_PTR>(MCI_MODE_PLAY));
    pl::clock::Advance(1);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 2000u);
    EXPECT_EQ(Notices().size(), 1u);
}

// A movie's sound track plays on the video device; a cut-off file plays what
// is there and its end is reported as a failure.
TEST_F(Mci, MovieSoundTracksAndDamagedFiles) {
    const std::string mov = drive.discRoot() + "/SPEECH.MOV";
    if (!ov::testing::MakeMovie(mov, {.seconds = 1.0}))
        GTEST_SKIP() << "no ffmpeg tool";
    MCIDEVICEID id = 0;
    ASSERT_EQ(Open("D:\\speech.mov", "v", &id), 0u);
    // The length of an encoded track need not be exactly the second asked for, hence the 60 ms of
    // room.
    EXPECT_NEAR(static_cast<double>(Status(id, MCI_STATUS_LENGTH)), 1000.0, 60.0);
    ASSERT_EQ(Play(id, 0, 500), 0u);
    auto log = pl::mm::PlayLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].format, (pl::mm::PcmFormat{22050, 1, 16}));
    // Half a second: 11025 frames of two bytes.
    EXPECT_EQ(log[0].samples.size(), 22050u * 2 / 2);
    pl::clock::Advance(500);
    EXPECT_EQ(Notices(), (std::vector<Notice>{{MCI_NOTIFY_SUCCESSFUL, static_cast<LPARAM>(id)}}));

    // The same movie cut in the middle of its data.
    const std::string bytes = ov::testing::ReadHostFile(mov);
    ov::testing::WriteHostFile(drive.discRoot() + "/CUT.MOV", bytes.substr(0, bytes.size() / 2));
    MCIDEVICEID cut = 0;
    ASSERT_EQ(Open("D:\\cut.mov", "cut", &cut), 0u);
    const DWORD len = static_cast<DWORD>(Status(cut, MCI_STATUS_LENGTH));
    // The length comes from what the cut file holds, not from the full second.
    EXPECT_LT(len, 900u);
    ASSERT_EQ(Play(cut, 0, len), 0u);
    // One millisecond past the end, so that the play has finished. Opening and playing both
    // succeeded, and only the closing notice tells of the damage.
    pl::clock::Advance(len + 1);
    EXPECT_EQ(Notices(), (std::vector<Notice>{{MCI_NOTIFY_FAILURE, static_cast<LPARAM>(cut)}}));
}

} // namespace
