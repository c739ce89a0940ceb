#pragma once
// Walks the style runs of a section from one run on. Runs come from the
// record, so the walk never trusts them to cover the text: past the last run
// (or over runs of no length) the rest of the text counts as one plain run.
#include <climits>

#include "articles/data/ArticleSection.h"

class CTextRunCursor {
public:
    CTextRunCursor(const CArticleSection* pSection, int nRun, long nRunStart)
        : m_pSection(pSection), m_nRun(nRun), m_nStart(nRunStart) {
        Load();
    }

    int Index() const { return m_nRun; }
    long Start() const { return m_nStart; }
    long Length() const { return m_nLength; }
    long End() const { return m_nStart + m_nLength; }
    // The run word: bit 0 set for a styled run; 0 past the last run.
    WORD Word() const { return m_wRun; }
    bool PastEnd() const { return m_bPastEnd; }

    void Next() {
        if (m_bPastEnd)
            return;
        m_nStart += m_nLength;
        ++m_nRun;
        Load();
    }
    // Moves on until the run holds offset n (a run of no length never does).
    void MoveTo(long n) {
        while (!m_bPastEnd && n >= End())
            Next();
    }

    static long RunLength(WORD w) { return (w & 1) ? (w >> 5) : (w >> 1); }

private:
    void Load() {
        const int count = m_pSection ? m_pSection->GetRunCount() : 0;
        while (m_nRun < count) {
            m_wRun = m_pSection->GetRun(m_nRun);
            m_nLength = RunLength(m_wRun);
            if (m_nLength > 0)
                return;
            ++m_nRun;
        }
        m_bPastEnd = true;
        m_wRun = 0;
        m_nLength = LONG_MAX / 4;
    }

    const CArticleSection* m_pSection;
    int m_nRun;
    long m_nStart;
    long m_nLength = 0;
    WORD m_wRun = 0;
    bool m_bPastEnd = false;
};
