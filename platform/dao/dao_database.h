#pragma once
// A database file, opened shared through its Windows path.
#include "platform/afx/afx.h"
#include "platform/dao/dao_constants.h"
#include "platform/dao/dao_workspace.h"

#include <memory>
#include <string>

#include <vector>

namespace pl::dao {
class SqliteDb;
}
class CDaoRecordset;

class CDaoDatabase : public CObject {
    DECLARE_DYNAMIC(CDaoDatabase)
public:
    CDaoDatabase(CDaoWorkspace* pWorkspace = NULL);
    ~CDaoDatabase() override;

    virtual void Open(LPCTSTR lpszPathName, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE,
                      LPCTSTR lpszConnect = "");
    // Makes a new, empty database file (an existing file is an error).
    virtual void Create(LPCTSTR lpszPathName);
    virtual void Close();
    BOOL IsOpen() const { return m_pDb != NULL; }
    BOOL CanUpdate() const { return IsOpen() && !m_bReadOnly; }
    BOOL CanTransact() const { return IsOpen(); }
    CString GetName() const { return m_strName; }

    // Runs an action query (DELETE, INSERT, UPDATE).
    void Execute(LPCTSTR lpszSQL, int nOptions = dbFailOnError);
    long GetRecordsAffected() const { return m_nRecordsAffected; }

    CDaoWorkspace* m_pWorkspace;

    // The layer's own: the engine behind it.
    pl::dao::SqliteDb* engine() const { return m_pDb.get(); }
    // Opens or creates by host path (for tools outside the program's drives).
    void OpenHostPath(const std::string& hostPath, BOOL bReadOnly, BOOL bCreate);

private:
    friend class CDaoRecordset;
    // Closing the database closes the record sets still open on it, so none
    // is left holding an engine that is gone.
    std::vector<CDaoRecordset*> m_openSets;
    std::unique_ptr<pl::dao::SqliteDb> m_pDb;
    CDaoWorkspace m_defaultWorkspace;
    CString m_strName;
    BOOL m_bReadOnly = FALSE;
    long m_nRecordsAffected = 0;
};
