#pragma once
// What the data model asks of the application object: the search engine's
// resource link table, the data-file locator, the folders, the database and
// the way messages reach the reader. The application object implements it;
// tests put a fake in its place.
#include "core/data/RomLinkRecord.h"
#include "platform/afx/afx.h"

class CReference;
class CRin;
class COVDatabase;

// Message box styles the data model uses (Win32 values).
enum : UINT {
    OV_MB_OK = 0x00000000,
    OV_MB_ICONEXCLAMATION = 0x00000030,
    OV_MB_ICONINFORMATION = 0x00000040,
};

class CDataServices {
public:
    virtual ~CDataServices() = default;

    // FALSE when there is no search engine or it has no table; otherwise the
    // record of nRin or of its range's default item.
    virtual BOOL GetRomLinkRecord(long nRin, RomLinkRecord* pOut) = 0;
    // The data-file locator: the folder (ending in a backslash) of a data-file
    // kind on a disc; FALSE when it cannot be found or the reader cancels.
    virtual BOOL LocateDataFile(CString& strFolder, int nKind, int nDisc, BOOL bPrompt) = 0;
    // The program folder, ending in a backslash.
    virtual CString GetProgramFolder() = 0;
    // A reference to a downloaded item in the download folder.
    virtual CReference* CreateOnlineReference(const CRin& rin, LPCTSTR pszFileName) = 0;
    // The application's main database, or NULL.
    virtual COVDatabase* GetDatabase() = 0;

    // A message box; returns the button chosen.
    virtual int ShowMessage(LPCTSTR pszText, UINT nType) = 0;
};

// The services in force (NULL until the application object sets them).
CDataServices* GetDataServices();
void SetDataServices(CDataServices* pServices);
