#pragma once
// What the data model asks of the application object: the search engine's
// resource link table, the folders, online references and the database. The
// application object implements it; tests put a fake in its place. The
// data-file locator and the message box are services of their own
// (core/services), shared with the article and search code.
#include "core/data/RomLinkRecord.h"
#include "platform/afx/afx.h"

class CReference;
class CRin;
class COVDatabase;

class CDataServices {
public:
    virtual ~CDataServices() = default;

    // FALSE when there is no search engine or it has no table; otherwise the
    // record of nRin or of its range's default item.
    virtual BOOL GetRomLinkRecord(long nRin, RomLinkRecord* pOut) = 0;
    // The program folder, ending in a backslash.
    virtual CString GetProgramFolder() = 0;
    // A reference to a downloaded item in the download folder.
    virtual CReference* CreateOnlineReference(const CRin& rin, LPCTSTR pszFileName) = 0;
    // The application's main database, or NULL.
    virtual COVDatabase* GetDatabase() = 0;
};

// The services in force (NULL until the application object sets them).
CDataServices* GetDataServices();
void SetDataServices(CDataServices* pServices);
