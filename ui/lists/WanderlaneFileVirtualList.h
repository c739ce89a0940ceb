#pragma once
// A browse title list in the program folder (Wlshow.dat for the browse
// window, Wlanecd1.dat for the media browser) with its index, the data file's
// name with ".ndx": code|RIN|code|title a line, sorted by title.
#include "ui/lists/OVVirtualData.h"

class CWanderlaneFileVirtualList : public COVVirtualData {
    DECLARE_DYNAMIC(CWanderlaneFileVirtualList)
public:
    enum { CodeSize = 4, TitleSize = 100 };

    explicit CWanderlaneFileVirtualList(CString strFileName);
    ~CWanderlaneFileVirtualList() override;

    long ReadRecord(long* pValue, CString* pTitle, CString* pText1, CString* pText2) override {
        return ReadRecordLine(pValue, pTitle, pText1, pText2);
    }
    long SeekToRecord(long nPos) override { return SeekToRecordLine(nPos); }
    // FALSE for a line with fewer than four fields; a title is cut at 100
    // characters and a code at three.
    BOOL ParseRecord(char* pszLine) override;

    // Whether both files could be had; without them the list is empty.
    BOOL IsAvailable() const { return IsDataOpen() && m_bIndexRead; }
    const char* GetCode1() const { return m_szCode1; }
    const char* GetCode2() const { return m_szCode2; }
    long GetItemValue() const { return m_nItemValue; }
    const CString& GetText() const { return m_strText; }

private:
    char m_szCode1[CodeSize] = {};
    long m_nItemValue = 0;
    char m_szCode2[CodeSize] = {};
    CString m_strText;
    BOOL m_bIndexRead = FALSE;
};
