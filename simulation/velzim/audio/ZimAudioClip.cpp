/*
 * Plays stretches of a sound or movie file by sending commands to a media port. Setup stores the
 * file and range, chooses a device type from the extension and opens the device; the overloads of
 * Play then narrow section keys or a segment number down to a start and end in milliseconds and
 * meet in the one that talks to the port. m_bPlayable gates playback, pausing and closing, so a
 * successful Setup or Open must come first. Mode and position are asked of the device each time
 * and not tracked here.
 */
#include "simulation/velzim/audio/ZimAudioClip.h"

#include "platform/profile/profile.h"

namespace {

long g_nextAlias = 1;

} // namespace

void ZimAudioClip::ResetAliasSerial() {
    g_nextAlias = 1;
}

ZimAudioClip::ZimAudioClip() : m_pPort(ZimDefaultMciPort()) {}

ZimAudioClip::ZimAudioClip(IZimMciPort* pPort) : m_pPort(pPort) {}

ZimAudioClip::~ZimAudioClip() = default;

int ZimAudioClip::Setup(CString strFile, CString strSegmentFile, DWORD dwStart, DWORD dwEnd) {
    if (GetStatus() == ZIM_MODE_OPEN)
        Close();
    // An empty name keeps the segment file from an earlier Setup.
    if (!strSegmentFile.IsEmpty())
        m_strSegmentFile = strSegmentFile;
    m_strFile = strFile;
    m_dwStart = dwStart;
    m_dwEnd = dwEnd;
    // The serial is used up even when the steps below fail, so the first Setup after a reset takes
    // "zimaudio1" and the next "zimaudio2" whatever came of the first.
    m_strAlias.Format("zimaudio%ld", g_nextAlias++);
    CString ext;
    const int dot = strFile.ReverseFind('.');
    if (dot >= 0)
        ext = strFile.Mid(dot);
    // Lower case makes "Bell.WAV" match ".wav". An unlisted extension leaves the type empty, and
    // the port is then not asked to open anything.
    ext.MakeLower();
    if (ext == ".wav")
        m_strDeviceType = "waveaudio";
    else if (ext == ".mov")
        m_strDeviceType = "QTWVideo";
    else
        m_strDeviceType.Empty();
    m_bPlayable = FALSE;
    if (m_strDeviceType.IsEmpty() || !m_pPort)
        return FALSE;
    UINT device = 0;
    if (m_pPort->Open(m_strFile, m_strAlias, m_hNotify, &device) != 0)
        return FALSE;
    m_nDevice = device;
    m_bPlayable = TRUE;
    return TRUE;
}

int ZimAudioClip::Open() {
    return Setup(m_strFile, m_strSegmentFile, m_dwStart, m_dwEnd);
}

void ZimAudioClip::Close() {
    if (!m_bPlayable)
        return;
    m_pPort->Close(m_nDevice);
    m_bPlayable = FALSE;
    m_nDevice = 0;
}

long ZimAudioClip::Play(DWORD dwStart, DWORD dwEnd, CWnd* pNotify, int bWait) {
    if (!m_bPlayable)
        return 0;
    if (IsPlaying())
        m_pPort->Stop(m_nDevice);
    // The range below is in milliseconds, so the device must count that way before it plays.
    if (m_pPort->SetTimeFormatMs(m_nDevice) != 0)
        return 0;
    const DWORD err = m_pPort->Play(m_nDevice, TRUE, dwStart, dwEnd, AfxHwndOf(pNotify), bWait);
    if (err != 0) {
        CString text; // fetched for a debugger's eyes; the reader is not told
        m_pPort->ErrorText(err, &text);
        return 0;
    }
    return static_cast<long>(dwEnd) - static_cast<long>(dwStart);
}

long ZimAudioClip::Play(CWnd* pNotify, int bWait) {
    if (!m_bPlayable)
        return 0;
    return Play(m_dwStart, m_dwEnd, pNotify, bWait);
}

long ZimAudioClip::Play(CString strSection, CString strStartKey, CString strEndKey, CWnd* pNotify,
                        int bWait) {
    if (m_strSegmentFile.IsEmpty() || strStartKey.IsEmpty() || strEndKey.IsEmpty())
        return 0;
    // A missing key reads as 0, so a section without the end key yields an end of 0 and nothing
    // plays.
    const UINT start = GetPrivateProfileInt(strSection, strStartKey, 0, m_strSegmentFile);
    const UINT end = GetPrivateProfileInt(strSection, strEndKey, 0, m_strSegmentFile);
    if (end <= start)
        return 0;
    return Play(start, end, pNotify, bWait);
}

long ZimAudioClip::Play(CString strSection, UINT nSegment, CWnd* pNotify, int bWait) {
    if (m_strSegmentFile.IsEmpty())
        return 0;
    CString startKey, endKey;
    startKey.Format("SegmentStart_%i", static_cast<int>(nSegment));
    endKey.Format("SegmentEnd_%i", static_cast<int>(nSegment));
    return Play(strSection, startKey, endKey, pNotify, bWait);
}

void ZimAudioClip::Stop(CWnd*) {
    if (m_bPlayable && GetStatus() != ZIM_MODE_STOP)
        m_pPort->Stop(m_nDevice);
}

void ZimAudioClip::Pause(CWnd*) {
    if (!m_bPlayable)
        return;
    const DWORD mode = GetStatus();
    if (mode == ZIM_MODE_STOP || mode == ZIM_MODE_PAUSE)
        return;
    // The position is read while the device still plays, before the pause is sent.
    m_dwPaused = GetCurrentPosition();
    m_pPort->Pause(m_nDevice);
}

void ZimAudioClip::Resume(CWnd* pNotify) {
    if (!m_bPlayable)
        return;
    const DWORD mode = GetStatus();
    if (mode == ZIM_MODE_NOT_READY || mode == ZIM_MODE_STOP || mode == ZIM_MODE_PLAY)
        return;
    m_pPort->Play(m_nDevice, FALSE, 0, 0, AfxHwndOf(pNotify), FALSE);
}

int ZimAudioClip::IsPlaying() {
    return m_bPlayable && GetStatus() == ZIM_MODE_PLAY;
}

// A failed query answers 0, which is none of the ZIM_MODE values: IsPlaying then says no, while
// Stop still sends its command.
DWORD ZimAudioClip::GetStatus() {
    DWORD v = 0;
    if (!m_pPort || !m_nDevice || m_pPort->Status(m_nDevice, ZIM_STATUS_MODE, &v) != 0)
        return 0;
    return v;
}

DWORD ZimAudioClip::GetCurrentPosition() {
    DWORD v = 0;
    if (!m_pPort || !m_nDevice || m_pPort->Status(m_nDevice, ZIM_STATUS_POSITION, &v) != 0)
        return 0;
    return v;
}
