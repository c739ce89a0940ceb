// The media devices. A device decodes its file's sound once when it opens;
// a play hands the asked range to the wave player and times its end on a
// multimedia timer. Every play carries a serial number, so a timer of a play
// that was stopped or replaced finds itself stale and does nothing (timers are
// never killed under the lock, which their callbacks take too).
#include "platform/mm/mci.h"

#include "platform/fs/path.h"
#include "platform/kernel/clock.h"
#include "platform/mm/media_reader.h"
#include "platform/mm/wave_out.h"
#include "platform/user/winuser.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Carries out MCI commands on media devices. mciSendCommand hands an open to Open, which decodes
// first and enters the device in g_devices last; a close is handled in place, and the other
// commands go through Command under g_lock. Nothing moves a playing device along as time passes:
// Position works out where it is from the clock, and Settle turns a play whose time is up into a
// stopped device and posts its notice. Settle runs both at the start of a command and from the
// timer callback, and whichever comes first ends the play, so the notice goes out once.
struct Device {
    std::string alias; // lower case; may be empty
    std::string type;  // "waveaudio" or "QTWVideo"
    std::string element;
    std::shared_ptr<const pl::mm::Wave> sound; // whole track; may hold no samples
    // Taken from the decoder's verdict on the sound track; EndResult uses it to report a play that
    // runs to the end of the track as failed.
    bool damaged = false;
    uint32_t lengthMs = 0;
    int mode = MCI_MODE_STOP;
    uint32_t posMs = 0; // while not playing
    // The play under way.
    uint32_t serial = 0;
    // Clock time in ms at which fromMs was played; a resume sets it anew.
    uint64_t startClock = 0;
    // Track times in ms. fromMs is never above toMs, which Command checks before a play, so toMs -
    // fromMs cannot wrap around.
    uint32_t fromMs = 0, toMs = 0;
    HWND notify = nullptr;
    uint64_t soundTag = 0; // of the sound the player got for it
};

// Guards the three variables below. A std::mutex is not recursive, so the helpers expect it held
// and do not take it; Open, PlayEnded, mciSendCommand and mciGetDeviceID lock it themselves.
std::mutex g_lock;
std::map<MCIDEVICEID, Device> g_devices;
// Starts at 1 because mciGetDeviceID answers 0 when there is no such device.
MCIDEVICEID g_nextId = 1;
// Shared by all devices and raised before use, so a device that has not played yet holds 0, a
// serial no play starts with.
uint32_t g_serial = 0;

// Folds A to Z only, whatever the locale; other bytes stay as they are, so accented letters in an
// alias must match exactly.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A null window means nobody asked for a notice, so callers need not test for it. The message is
// queued rather than sent, so no window procedure runs while the lock is held.
void Post(HWND wnd, WPARAM how, MCIDEVICEID id) {
    if (wnd)
        PostMessage(wnd, MM_MCINOTIFY, how, static_cast<LPARAM>(id));
}

// Where a playing device is now; ends the play when its time is up.
bool ReachedEnd(const Device& d) {
    // Only the length of the play is added, since startClock is clock time and fromMs track time:
    // started at clock 10000 from 2000 to 5000, a play ends at 13000.
    return pl::clock::NowMs() >= d.startClock + (d.toMs - d.fromMs);
}

// Started at clock 10000 from 2000 to 5000, a play is at 3500 when the clock says 11500. At 14000
// the 4000 ms run are capped to 3000, which gives 5000, so a late timer never shows a position
// past the end.
uint32_t Position(const Device& d) {
    if (d.mode != MCI_MODE_PLAY)
        return d.posMs;
    const uint64_t ran = pl::clock::NowMs() - d.startClock;
    return d.fromMs + static_cast<uint32_t>(std::min<uint64_t>(ran, d.toMs - d.fromMs));
}

// A damaged track fails only when the play reaches its end: with 4000 ms decoded, a play to 3000
// succeeds and one to 4000 reports failure.
WPARAM EndResult(const Device& d) {
    return d.damaged && d.toMs >= d.lengthMs ? MCI_NOTIFY_FAILURE : MCI_NOTIFY_SUCCESSFUL;
}

// Calling this again is harmless: once the mode is stop and the window cleared, a second call for
// the same play does nothing.
void Settle(MCIDEVICEID id, Device& d) {
    if (d.mode == MCI_MODE_PLAY && ReachedEnd(d)) {
        d.mode = MCI_MODE_STOP;
        d.posMs = d.toMs;
        Post(d.notify, EndResult(d), id);
        d.notify = nullptr;
    }
}

// The tag is dropped after use, so a later interruption does not ask the player to stop the same
// sound again.
void SilenceIfOurs(Device& d) {
    pl::mm::StopIfCurrent(d.soundTag);
    d.soundTag = 0;
}

// Ends the play under way before its end: its notice says why.
void Interrupt(MCIDEVICEID id, Device& d, WPARAM why) {
    // A play whose time is already up ends normally here. Settle then posts its result and clears
    // the window, so the Post below sends no second notice.
    Settle(id, d);
    if (d.mode == MCI_MODE_PLAY) {
        // Position must be read while the mode still says play. The mode itself is left unchanged
        // for the caller to set, and MCI_PAUSE relies on that.
        d.posMs = Position(d);
        SilenceIfOurs(d);
    }
    Post(d.notify, why, id);
    d.notify = nullptr;
    // The new serial makes the timer of the interrupted play stale.
    ++g_serial;
    d.serial = g_serial;
}

void CALLBACK PlayEnded(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

void ArmTimer(MCIDEVICEID id, const Device& d) {
    const uint64_t due = d.startClock + (d.toMs - d.fromMs);
    const uint64_t now = pl::clock::NowMs();
    // timeSetEvent takes 1 to 1,000,000 ms. A due time already past gives 1; a play of 1,500,000
    // ms waits 1,000,000 first, and PlayEnded then arms another timer for the remaining 500,000.
    const uint64_t wait = std::clamp<uint64_t>(due > now ? due - now : 1, 1, 1000000);
    // The id takes the upper 32 bits and the serial the lower, so DWORD_PTR has to be 64 bits
    // wide: id 3 with serial 7 travels as 0x300000007. A pointer to the device would not do, as
    // the device may be closed before the timer fires.
    const DWORD_PTR user = (static_cast<DWORD_PTR>(id) << 32) | d.serial;
    timeSetEvent(static_cast<UINT>(wait), 1, &PlayEnded, user, TIME_ONESHOT);
}

void CALLBACK PlayEnded(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    std::lock_guard lock(g_lock);
    const auto id = static_cast<MCIDEVICEID>(user >> 32);
    const auto serial = static_cast<uint32_t>(user & 0xFFFFFFFFu);
    auto it = g_devices.find(id);
    // The device may have been closed, or its play stopped, paused or replaced, while this
    // callback waited for the lock.
    if (it == g_devices.end() || it->second.serial != serial || it->second.mode != MCI_MODE_PLAY)
        return;
    Settle(id, it->second);
    if (it->second.mode == MCI_MODE_PLAY)
        ArmTimer(id, it->second); // longer than one timer can wait
}

// The caller has checked the range and interrupted any play under way; the old notify window is
// simply overwritten here.
void StartPlay(MCIDEVICEID id, Device& d, uint32_t from, uint32_t to, HWND notify) {
    ++g_serial;
    d.serial = g_serial;
    d.mode = MCI_MODE_PLAY;
    d.fromMs = from;
    d.toMs = to;
    d.startClock = pl::clock::NowMs();
    d.notify = notify;
    // A device without samples still plays: the clock and the timer run as usual, and only the
    // player gets nothing.
    if (d.sound && !d.sound->samples.empty()) {
        const size_t a = d.sound->OffsetOfMs(from), b = d.sound->OffsetOfMs(to);
        if (b > a) {
            auto s = std::make_shared<pl::mm::Sound>();
            s->source = "mci " + (d.alias.empty() ? std::to_string(id) : d.alias) + " " + d.element;
            s->wave.format = d.sound->format;
            // The player gets its own copy of the range, so closing the device does not take the
            // samples away from it.
            s->wave.samples.assign(d.sound->samples.begin() + a, d.sound->samples.begin() + b);
            d.soundTag = pl::mm::PlayTagged(std::move(s));
        }
    }
    // An empty range is over at once: Settle stops the device and posts the notice within the
    // command, without a timer.
    if (to == from)
        Settle(id, d);
    else
        ArmTimer(id, d);
}

std::string DeviceForExtension(const std::string& element) {
    const auto dot = element.find_last_of('.');
    const auto slash = element.find_last_of("\\/");
    // A dot before the last slash belongs to a directory: "clips.old/intro" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot))
        return {};
    const std::string ext = Lower(element.substr(dot));
    if (ext == ".wav")
        return "waveaudio";
    if (ext == ".mov")
        return "QTWVideo";
    return {};
}

// Checks the parameters, decodes without the lock and enters the device only when everything has
// succeeded, so a failed open leaves nothing behind.
MCIERROR Open(DWORD_PTR flags, MCI_OPEN_PARMS* p) {
    if (!p)
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (flags & ~(MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS | MCI_OPEN_TYPE | MCI_OPEN_SHAREABLE |
                  MCI_NOTIFY | MCI_WAIT))
        return MCIERR_UNSUPPORTED_FUNCTION;
    if (!(flags & MCI_OPEN_ELEMENT) || !p->lpstrElementName || !*p->lpstrElementName)
        return MCIERR_MISSING_PARAMETER; // a device without a file records, which none here does
    Device d;
    d.element = p->lpstrElementName;
    if (flags & MCI_OPEN_TYPE) {
        const std::string t = Lower(p->lpstrDeviceType ? p->lpstrDeviceType : "");
        if (t == "waveaudio")
            d.type = "waveaudio";
        else if (t == "qtwvideo")
            d.type = "QTWVideo";
        else
            return MCIERR_INVALID_DEVICE_NAME;
    } else {
        d.type = DeviceForExtension(d.element);
        if (d.type.empty())
            return MCIERR_EXTENSION_NOT_FOUND;
    }
    if (flags & MCI_OPEN_ALIAS) {
        if (!p->lpstrAlias || !*p->lpstrAlias)
            return MCIERR_MISSING_PARAMETER;
        d.alias = Lower(p->lpstrAlias);
        // This early check spares decoding a file whose alias is taken. The lock ends with this
        // block, before the file is read.
        std::lock_guard lock(g_lock);
        for (const auto& [id, other] : g_devices)
            if (other.alias == d.alias)
                return MCIERR_DUPLICATE_ALIAS;
    }
    const auto host = pl::ToHostPath(d.element);
    std::error_code ec;
    if (!host || !std::filesystem::is_regular_file(*host, ec))
        return MCIERR_FILE_NOT_FOUND;
    // Decoding runs outside the lock: other devices play on meanwhile.
    auto info = pl::mm::ProbeMedia(*host);
    if (!info || (d.type == "waveaudio" && !info->audio))
        return MCIERR_INVALID_FILE;
    if (info->audio) {
        auto decoded = pl::mm::DecodeSound(*host);
        if (!decoded)
            return MCIERR_INVALID_FILE;
        d.damaged = decoded->damaged;
        d.sound = std::make_shared<pl::mm::Wave>(std::move(decoded->wave));
        d.lengthMs = d.sound->DurationMs();
        // A sound track without samples is accepted only in a file that has pictures too.
        if (d.sound->samples.empty() && !info->video)
            return MCIERR_INVALID_FILE;
    }
    // Pictures may run on after the sound, so the longer length counts: sound of 4000 ms in a 5000
    // ms movie gives 5000. With damaged sound the length stays at what was decoded.
    if (d.type == "QTWVideo" && !d.damaged)
        d.lengthMs = std::max(d.lengthMs, info->durationMs);

    std::lock_guard lock(g_lock);
    // Checked again because another thread may have taken the alias while this one was decoding.
    if (!d.alias.empty())
        for (const auto& [id, other] : g_devices)
            if (other.alias == d.alias)
                return MCIERR_DUPLICATE_ALIAS;
    MCIDEVICEID id = g_nextId++;
    // Skips 0 and MCI_ALL_DEVICE_ID, which mean "none" and "every device" to the other functions.
    if (g_nextId == 0 || g_nextId == MCI_ALL_DEVICE_ID)
        g_nextId = 1;
    g_devices[id] = std::move(d);
    p->wDeviceID = id;
    if (flags & MCI_NOTIFY)
        Post(reinterpret_cast<HWND>(p->dwCallback), MCI_NOTIFY_SUCCESSFUL, id);
    return 0;
}

// The MCI parameter blocks all begin with dwCallback, so one cast serves each command.
HWND NotifyWindow(DWORD_PTR flags, DWORD_PTR param) {
    if (!(flags & MCI_NOTIFY) || !param)
        return nullptr;
    return reinterpret_cast<HWND>(reinterpret_cast<MCI_GENERIC_PARMS*>(param)->dwCallback);
}

// The commands on an open device, under the lock. *sleepMs asks the caller to
// wait that long once the lock is let go (MCI_WAIT on a play).
MCIERROR Command(MCIDEVICEID id, Device& d, UINT msg, DWORD_PTR flags, DWORD_PTR param,
                 uint32_t* sleepMs) {
    // Brings the device up to date first, so a play that ended before its timer ran is seen as
    // stopped by the command.
    Settle(id, d);
    const HWND notify = NotifyWindow(flags, param);
    switch (msg) {
    case MCI_PLAY: {
        auto* p = reinterpret_cast<MCI_PLAY_PARMS*>(param);
        if ((flags & (MCI_FROM | MCI_TO)) && !p)
            return MCIERR_NULL_PARAMETER_BLOCK;
        // Without MCI_FROM a play goes on from the current position, so an MCI_TO behind it is out
        // of range: at 3000, a play to 2000 is refused. The checks come before Interrupt, and a
        // refused play leaves the current one running.
        const uint32_t from = (flags & MCI_FROM) ? p->dwFrom : Position(d);
        const uint32_t to = (flags & MCI_TO) ? p->dwTo : d.lengthMs;
        if (from > d.lengthMs || to > d.lengthMs || from > to)
            return MCIERR_OUTOFRANGE;
        // The old play's window hears "superseded" if the new play wants a notice too, otherwise
        // "aborted".
        if (d.mode == MCI_MODE_PLAY || d.notify)
            Interrupt(id, d, notify ? MCI_NOTIFY_SUPERSEDED : MCI_NOTIFY_ABORTED);
        StartPlay(id, d, from, to, notify);
        if (flags & MCI_WAIT)
            *sleepMs = to - from;
        return 0;
    }
    case MCI_RESUME:
        // Only a paused device has something to resume; it keeps the end asked for by the paused
        // play.
        if (d.mode == MCI_MODE_PAUSE)
            StartPlay(id, d, d.posMs, d.toMs, notify);
        else
            Post(notify, MCI_NOTIFY_SUCCESSFUL, id);
        return 0;
    case MCI_STOP:
    case MCI_PAUSE:
        if (d.mode == MCI_MODE_PLAY || d.notify)
            Interrupt(id, d, MCI_NOTIFY_ABORTED);
        // Interrupt leaves the mode alone, so play here means the pause cut a play short. A device
        // already stopped stays stopped and does not become paused.
        if (msg == MCI_PAUSE && d.mode == MCI_MODE_PLAY)
            d.mode = MCI_MODE_PAUSE;
        else if (msg == MCI_STOP)
            d.mode = MCI_MODE_STOP;
        Post(notify, MCI_NOTIFY_SUCCESSFUL, id);
        return 0;
    case MCI_SEEK: {
        auto* p = reinterpret_cast<MCI_SEEK_PARMS*>(param);
        const DWORD where = flags & (MCI_SEEK_TO_START | MCI_SEEK_TO_END | MCI_TO);
        // Exactly one target must be given: none is a missing parameter, two or more are
        // incompatible.
        if (where != MCI_SEEK_TO_START && where != MCI_SEEK_TO_END && where != MCI_TO)
            return where ? MCIERR_FLAGS_NOT_COMPATIBLE : MCIERR_MISSING_PARAMETER;
        if (where == MCI_TO && !p)
            return MCIERR_NULL_PARAMETER_BLOCK;
        const uint32_t to = where == MCI_SEEK_TO_START ? 0
                            : where == MCI_SEEK_TO_END ? d.lengthMs
                                                       : p->dwTo;
        if (to > d.lengthMs)
            return MCIERR_OUTOFRANGE;
        if (d.mode == MCI_MODE_PLAY || d.notify)
            Interrupt(id, d, MCI_NOTIFY_ABORTED);
        d.mode = MCI_MODE_STOP;
        d.posMs = to;
        d.toMs = d.lengthMs;
        Post(notify, MCI_NOTIFY_SUCCESSFUL, id);
        return 0;
    }
    case MCI_SET: {
        auto* p = reinterpret_cast<MCI_SET_PARMS*>(param);
        if (!p)
            return MCIERR_NULL_PARAMETER_BLOCK;
        if (flags & ~(MCI_SET_TIME_FORMAT | MCI_NOTIFY | MCI_WAIT))
            return MCIERR_UNSUPPORTED_FUNCTION;
        if ((flags & MCI_SET_TIME_FORMAT) && p->dwTimeFormat != MCI_FORMAT_MILLISECONDS)
            return MCIERR_BAD_TIME_FORMAT;
        Post(notify, MCI_NOTIFY_SUCCESSFUL, id);
        return 0;
    }
    case MCI_STATUS: {
        auto* p = reinterpret_cast<MCI_STATUS_PARMS*>(param);
        if (!p)
            return MCIERR_NULL_PARAMETER_BLOCK;
        if (!(flags & MCI_STATUS_ITEM))
            return MCIERR_MISSING_PARAMETER;
        switch (p->dwItem) {
        case MCI_STATUS_MODE:
            p->dwReturn = static_cast<DWORD_PTR>(d.mode);
            break;
        case MCI_STATUS_POSITION:
            p->dwReturn = Position(d);
            break;
        case MCI_STATUS_LENGTH:
            p->dwReturn = d.lengthMs;
            break;
        case MCI_STATUS_READY:
            p->dwReturn = TRUE;
            break;
        case MCI_STATUS_TIME_FORMAT:
            p->dwReturn = MCI_FORMAT_MILLISECONDS;
            break;
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
        Post(notify, MCI_NOTIFY_SUCCESSFUL, id);
        return 0;
    }
    default:
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

void CloseDevice(MCIDEVICEID id, Device& d) {
    Settle(id, d);
    if (d.mode == MCI_MODE_PLAY || d.notify)
        Interrupt(id, d, MCI_NOTIFY_ABORTED);
}

} // namespace

MCIERROR mciSendCommand(MCIDEVICEID IDDevice, UINT uMsg, DWORD_PTR fdwCommand, DWORD_PTR dwParam) {
    // Open takes the lock itself, so it must be called before the lock is taken here.
    if (uMsg == MCI_OPEN)
        return Open(fdwCommand, reinterpret_cast<MCI_OPEN_PARMS*>(dwParam));
    uint32_t sleepMs = 0;
    {
        std::lock_guard lock(g_lock);
        if (uMsg == MCI_CLOSE) {
            const HWND notify = NotifyWindow(fdwCommand, dwParam);
            if (IDDevice == MCI_ALL_DEVICE_ID) {
                // Aborted notices of the plays go out before the entries are erased and before the
                // notice of the close itself.
                for (auto& [id, d] : g_devices)
                    CloseDevice(id, d);
                g_devices.clear();
            } else {
                auto it = g_devices.find(IDDevice);
                if (it == g_devices.end())
                    return MCIERR_INVALID_DEVICE_ID;
                CloseDevice(IDDevice, it->second);
                g_devices.erase(it);
            }
            Post(notify, MCI_NOTIFY_SUCCESSFUL, IDDevice);
            return 0;
        }
        auto it = g_devices.find(IDDevice);
        if (it == g_devices.end())
            return MCIERR_INVALID_DEVICE_ID;
        MCIERROR err = Command(IDDevice, it->second, uMsg, fdwCommand, dwParam, &sleepMs);
        if (err)
            return err;
    }
    // The lock is released by now, so the timer callback and other threads' commands can get on
    // while this one waits.
    if (sleepMs)
        Sleep(sleepMs);
    return 0;
}

MCIDEVICEID mciGetDeviceID(LPCSTR pszDevice) {
    if (!pszDevice)
        return 0;
    const std::string alias = Lower(pszDevice);
    std::lock_guard lock(g_lock);
    // Devices opened without an alias are passed over, so an empty name finds nothing.
    for (const auto& [id, d] : g_devices)
        if (!d.alias.empty() && d.alias == alias)
            return id;
    return 0;
}

BOOL mciGetErrorString(MCIERROR mcierr, LPSTR pszText, UINT cchText) {
    static const std::map<MCIERROR, const char*> texts = {
        {MCIERR_INVALID_DEVICE_ID, "The device identifier is not that of an open device."},
        {MCIERR_UNRECOGNIZED_COMMAND, "The device does not know this command."},
        {MCIERR_INVALID_DEVICE_NAME, "There is no such device."},
        {MCIERR_MISSING_PARAMETER, "The command needs a parameter that was not given."},
        {MCIERR_UNSUPPORTED_FUNCTION, "The device cannot carry out this command."},
        {MCIERR_FILE_NOT_FOUND, "The file was not found."},
        {MCIERR_EXTENSION_NOT_FOUND, "No device plays files with this extension."},
        {MCIERR_OUTOFRANGE, "The position is outside the file."},
        {MCIERR_FLAGS_NOT_COMPATIBLE, "These options cannot be used together."},
        {MCIERR_DUPLICATE_ALIAS, "Another device is open under this alias."},
        {MCIERR_BAD_TIME_FORMAT, "The device knows only milliseconds."},
        {MCIERR_INVALID_FILE, "The file cannot be played: it is damaged or of another kind."},
        {MCIERR_NULL_PARAMETER_BLOCK, "The command's parameters are missing."},
    };
    auto it = texts.find(mcierr);
    // An unknown code leaves an empty string in the caller's buffer along with FALSE.
    if (pszText && cchText)
        pszText[0] = 0;
    if (it == texts.end())
        return FALSE;
    if (pszText && cchText) {
        // strncpy writes no terminator when the text is cut, so the last byte is set by hand: a
        // buffer of 10 gets at most 9 characters.
        std::strncpy(pszText, it->second, cchText - 1);
        pszText[cchText - 1] = 0;
    }
    return TRUE;
}
