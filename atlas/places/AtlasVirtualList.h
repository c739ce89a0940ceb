#pragma once
// The map search's places (map_loc.dat and map_loc.ndx in the atlas folder):
// name, the RIN of the map that shows the place and where on that map.
#include "ui/lists/OVVirtualData.h"

class CAtlasVirtualList : public COVVirtualData {
    DECLARE_DYNAMIC(CAtlasVirtualList)
public:
    // Opens the files in the atlas data folder of disc 1 (prompting for the
    // disc); a refused disc, or files that cannot be opened ("Unable to
    // prepare Atlas' data."), raise the user exception.
    CAtlasVirtualList();
    // The same in a folder given (a Windows path ending in a backslash).
    explicit CAtlasVirtualList(LPCTSTR pszFolder);
    ~CAtlasVirtualList() override;

    long ReadRecord(long* pValue, CString* pTitle, CString* pText1, CString* pText2) override;
    BOOL ParseRecord(char* pszLine) override;
    long SeekToRecord(long nPos) override;

    long GetLastRin() const { return m_nLastRin; }
    const CString& GetLastName() const { return m_strLastName; }

private:
    void OpenIn(const CString& strFolder);
    long m_nLastRin = 0;
    CString m_strLastName;
};
