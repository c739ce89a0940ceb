#pragma once
// The reader's highlighter marks, per article in the order made, kept in
// hilite.dat. The text pane makes a store when it is made and saves it after
// every change it makes to the marks.
#include <vector>

#include "platform/afx/afx.h"

// One mark: section, start, length (the offset of its last character minus
// its start) and the article's date number when it was made.
class CStoredHilite : public CObject {
    DECLARE_DYNAMIC(CStoredHilite)
public:
    CStoredHilite() = default;
    CStoredHilite(DWORD dwSection, DWORD dwStart, DWORD dwLength, DWORD dwDate)
        : m_dwSection(dwSection), m_dwStart(dwStart), m_dwLength(dwLength), m_dwDate(dwDate) {}
    CStoredHilite(const CStoredHilite& other) : CObject() { *this = other; }
    CStoredHilite& operator=(const CStoredHilite& other);
    BOOL operator==(const CStoredHilite& other) const;

    DWORD m_dwSection = 0;
    DWORD m_dwStart = 0;
    DWORD m_dwLength = 0;
    DWORD m_dwDate = 0;
};

// The marks of one article.
class CHiliteList {
public:
    void Add(const CStoredHilite& mark);
    CStoredHilite* GetAt(unsigned nIndex);
    void RemoveAt(unsigned nIndex);
    void RemoveAll() { m_marks.clear(); }
    unsigned GetCount() const { return static_cast<unsigned>(m_marks.size()); }

private:
    std::vector<CStoredHilite> m_marks;
};

class CHiliteRecord : public CObject {
    DECLARE_SERIAL(CHiliteRecord)
public:
    CHiliteRecord() : m_pList(new CHiliteList) {}
    explicit CHiliteRecord(DWORD dwRin) : m_dwRin(dwRin), m_pList(new CHiliteList) {}
    ~CHiliteRecord() override;
    CHiliteRecord(const CHiliteRecord&) = delete;
    CHiliteRecord& operator=(const CHiliteRecord&) = delete;

    void Serialize(CArchive& ar) override;
    DWORD GetRin() const { return m_dwRin; }
    CHiliteList* GetList() const { return m_pList; }

private:
    DWORD m_dwRin = 0;
    WORD m_wCount = 0;
    CHiliteList* m_pList;
};

class CHiliteRecordSet : public CObArray {
    DECLARE_SERIAL(CHiliteRecordSet)
public:
    // In the user-data folder of the running program.
    CHiliteRecordSet();
    // At the given full path; empty keeps the marks in memory alone.
    explicit CHiliteRecordSet(const CString& strPath);
    ~CHiliteRecordSet() override;
    CHiliteRecordSet(const CHiliteRecordSet&) = delete;
    CHiliteRecordSet& operator=(const CHiliteRecordSet&) = delete;

    BOOL Load();
    // Drops the articles without marks and writes the rest whole.
    BOOL Save();

    CHiliteList* GetHilites(DWORD dwRin);
    CHiliteRecord* FindRecord(DWORD dwRin) const;
    void AddHilite(DWORD dwRin, WORD wSection, WORD wStart, WORD wLength, DWORD dwDate);
    void RemoveHilite(DWORD dwRin, const CStoredHilite* pMark);
    void RemoveRecord(DWORD dwRin);
    void RemoveAllRecords();

    CHiliteRecord* GetRecord(INT_PTR i) const { return static_cast<CHiliteRecord*>(GetAt(i)); }
    const CString& GetPath() const { return m_strPath; }

private:
    BOOL m_bDefaultPath;
    CString m_strPath;
};
