#pragma once
// The workspace: transactions over the databases it holds (here, one).
#include "platform/afx/afx.h"

namespace pl::dao {
class SqliteDb;
}

class CDaoWorkspace : public CObject {
    DECLARE_DYNAMIC(CDaoWorkspace)
public:
    CDaoWorkspace() = default;

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    BOOL IsOpen() const { return m_pDb != NULL; }

    // The database the workspace's transactions apply to.
    void Attach(pl::dao::SqliteDb* pDb) { m_pDb = pDb; }

private:
    pl::dao::SqliteDb* m_pDb = NULL;
};
