#pragma once
// Sticky notes: short titled texts the reader attaches to a place in a
// topic. Every note of every topic lives in the application's one store,
// kept in sticky.nte beside hilite.dat; the note windows change it and save
// it after each change.
#include <array>

#include "platform/afx/afx.h"

class CStickyNote : public CObject {
    DECLARE_SERIAL(CStickyNote)
public:
    CStickyNote() = default;
    void Serialize(CArchive& ar) override;
    // Orders the notes of one topic by position words 0, 1 and 2.
    BOOL IsBefore(const CStickyNote* pOther) const;

    CString m_strReserved; // always empty; kept as the file has it
    CString m_strTitle;
    CString m_strText;
    DWORD m_dwRin = 0;
    DWORD m_dwStored = 0; // 1 once the note is in the store
    std::array<WORD, 4> m_wPosition{};
};

// A note position as a host window keeps it.
class CStickyPosition : public CObject {
    DECLARE_DYNAMIC(CStickyPosition)
public:
    CStickyPosition() = default;
    explicit CStickyPosition(WORD w0) { m_w[0] = w0; }
    CStickyPosition(WORD w0, WORD w1, WORD w2, WORD w3) : m_w{w0, w1, w2, w3} {}
    BOOL operator==(const CStickyPosition& other) const { return m_w == other.m_w; }
    void SetWords(const WORD* pWords);
    // A new copy of the four words; the caller deletes it (delete[]).
    WORD* GetWords() const;
    WORD GetWord(int i) const { return m_w[static_cast<size_t>(i)]; }
    void SetWord(int i, WORD w) { m_w[static_cast<size_t>(i)] = w; }

private:
    std::array<WORD, 4> m_w{};
};

class CStickyRecordSet : public CObArray {
    DECLARE_SERIAL(CStickyRecordSet)
public:
    // In the user-data folder of the running program.
    CStickyRecordSet();
    // At the given full path; empty keeps the notes in memory alone.
    explicit CStickyRecordSet(const CString& strPath);
    ~CStickyRecordSet() override;
    CStickyRecordSet(const CStickyRecordSet&) = delete;
    CStickyRecordSet& operator=(const CStickyRecordSet&) = delete;

    BOOL Load();
    BOOL Save();
    // The first note of the topic (also kept as the current note), or NULL.
    CStickyNote* FindNote(DWORD dwRin);
    CStickyNote* GetNote(INT_PTR i) const { return static_cast<CStickyNote*>(GetAt(i)); }
    CStickyNote* GetCurrentNote() const { return m_pCurrent; }
    const CString& GetPath() const { return m_strPath; }

private:
    BOOL m_bDefaultPath;
    CString m_strPath;
    CStickyNote* m_pCurrent = nullptr;
};
