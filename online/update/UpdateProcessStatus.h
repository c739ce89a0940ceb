#pragma once
// The progress of one whole update: many files downloaded and applied in a
// row. The download and the flag-file parser ask it for the stop window's
// status line and percentage, passing the bytes done within the current file.
#include "platform/afx/afx.h"
#include "platform/afx/afx_time.h"

class CUpdateProcessStatus : public CObject {
    DECLARE_DYNAMIC(CUpdateProcessStatus)
public:
    CUpdateProcessStatus(int nFiles, int nTotalBytes);

    void NextFile() { ++m_nCurrentFile; }
    void AddBytes(int nBytes) { m_nBytesDone += nBytes; }

    // 0 before the first byte, 100 only at the last; never a division by a
    // total of 0 (everything then counts as done once a byte is).
    UINT GetPercent(int nBytes) const;
    // "Downloading file 3 of 12 -- 4 minutes remaining".
    CString GetText(int nBytes) const;
    BOOL IsEstimateAvailable(int nBytes) const;
    // At the rate so far; 0 when there is no estimate.
    CTimeSpan GetTimeRemaining(int nBytes) const;
    CString GetTimeRemainingText(int nBytes) const;

    int GetFileCount() const { return m_nFiles; }
    int GetCurrentFile() const { return m_nCurrentFile; }

private:
    // The sizes are announced by the server: their sum is kept wide.
    int64_t BytesNow(int nBytes) const { return int64_t(m_nBytesDone) + nBytes; }
    int64_t ElapsedSeconds() const;

    int m_nFiles;
    int m_nTotalBytes;
    int m_nCurrentFile = 0;
    int m_nBytesDone = 0;
    CTime m_start;
};
