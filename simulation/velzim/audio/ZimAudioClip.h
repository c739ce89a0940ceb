#pragma once
// One sound or movie file opened on a media device under an alias of its
// own, played in millisecond segments that a segment file names.
#include "simulation/velzim/audio/ZimMciPort.h"

class ZimAudioClip {
public:
    ZimAudioClip();
    // A clip on the given port (null: the clip never opens).
    explicit ZimAudioClip(IZimMciPort* pPort);
    ZimAudioClip(const ZimAudioClip& other) = default;
    ZimAudioClip& operator=(const ZimAudioClip& other) = default;
    ~ZimAudioClip();

    int Setup(CString strFile, CString strSegmentFile, DWORD dwStart, DWORD dwEnd);
    int Open();
    void Close();
    // Each answers the segment's length in milliseconds when it started, else 0.
    long Play(CWnd* pNotify, int bWait);
    long Play(DWORD dwStart, DWORD dwEnd, CWnd* pNotify, int bWait);
    long Play(CString strSection, CString strStartKey, CString strEndKey, CWnd* pNotify, int bWait);
    long Play(CString strSection, UINT nSegment, CWnd* pNotify, int bWait);
    void Stop(CWnd* pNotify = nullptr);
    void Pause(CWnd* pNotify = nullptr);
    void Resume(CWnd* pNotify = nullptr);
    int IsPlayable() const { return m_bPlayable; }
    int IsPlaying();
    UINT GetDeviceID() const { return m_nDevice; }
    const CString& GetAlias() const { return m_strAlias; }
    const CString& GetDeviceTypeName() const { return m_strDeviceType; }
    void SetPort(IZimMciPort* pPort) { m_pPort = pPort; }
    // The serial that names the next clip's alias, shared by every clip.
    static void ResetAliasSerial();

protected:
    DWORD GetStatus();
    DWORD GetCurrentPosition();

private:
    IZimMciPort* m_pPort;
    CString m_strFile;
    CString m_strSegmentFile;
    CString m_strAlias;
    CString m_strDeviceType;
    DWORD m_dwStart = 0, m_dwEnd = 0;
    DWORD m_dwPaused = 0;
    BOOL m_bPlayable = FALSE;
    UINT m_nDevice = 0;
    HWND m_hNotify = nullptr;
};
