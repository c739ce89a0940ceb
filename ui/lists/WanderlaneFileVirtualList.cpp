/*
 * Reads a title list from a data file and its index through the base class. The constructor opens
 * the data file first and the index only if that succeeds. ParseRecord then splits each line it is
 * handed, fills the members and repeats them in m_current.
 */
#include "ui/lists/WanderlaneFileVirtualList.h"

#include "core/data/DataServices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CWanderlaneFileVirtualList, COVVirtualData)

namespace {
void CopyCode(char (&slot)[CWanderlaneFileVirtualList::CodeSize], const char* psz) {
    // strncpy adds no terminator when the source fills the space, so the last byte is set here:
    // "ABCDE" becomes "ABC".
    std::strncpy(slot, psz, sizeof slot - 1);
    slot[sizeof slot - 1] = 0;
}
} // namespace

CWanderlaneFileVirtualList::CWanderlaneFileVirtualList(CString strFileName)
    : COVVirtualData(FALSE) {
    CDataServices* services = GetDataServices();
    const CString folder = services ? services->GetProgramFolder() : CString();
    // The index is named after the data file: its extension becomes ".ndx".
    CString stem = strFileName;
    const int dot = stem.ReverseFind('.');
    const int slash = std::max(stem.ReverseFind('\\'), stem.ReverseFind('/'));
    // Only a dot after the last separator starts an extension: "Wlshow.dat" has dot 6 and slash
    // -1, so the stem is "Wlshow".
    if (dot > slash)
        stem = stem.Left(dot);
    if (OpenDataFile(folder + strFileName))
        m_bIndexRead = OpenIndexFile(folder + stem + ".ndx");
}

CWanderlaneFileVirtualList::~CWanderlaneFileVirtualList() {
    if (m_bDataOpen) {
        try {
            m_dataFile.Close();
        } catch (CException* e) {
            e->Delete();
        }
        m_bDataOpen = FALSE;
    }
}

BOOL CWanderlaneFileVirtualList::ParseRecord(char* pszLine) {
    char* f[4];
    if (!SplitFields(pszLine, 4, f))
        return FALSE;
    CopyCode(m_szCode1, f[0]);
    m_nItemValue = std::atol(f[1]);
    CopyCode(m_szCode2, f[2]);
    // The title runs to the line end, its break kept; readers trim it.
    char title[TitleSize + 1];
    std::strncpy(title, f[3], TitleSize);
    title[TitleSize] = 0;
    m_strText = title;
    // Starting from an empty record keeps values of the line before out of the fields this layout
    // lacks.
    m_current = VirtualDataRecord();
    m_current.strCode = m_szCode1;
    m_current.nValue = m_nItemValue;
    m_current.strCode2 = m_szCode2;
    m_current.strTitle = m_strText;
    return TRUE;
}
