/*
 * Opens, creates and closes a database file and runs action queries on it. Open and Create turn
 * the Windows path into a host path and hand over to OpenHostPath, which checks the file, builds
 * the engine and attaches it to the workspace for transactions. Execute rewrites Jet's SQL before
 * the engine sees it.
 */
#include "platform/dao/dao_database.h"

#include "platform/dao/dao_recordset.h"
#include "platform/dao/src/engine_guard.h"
#include "platform/fs/path.h"

#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CDaoDatabase, CObject)

CDaoDatabase::CDaoDatabase(CDaoWorkspace* pWorkspace)
    : m_pWorkspace(pWorkspace ? pWorkspace : &m_defaultWorkspace) {}

// Closing here also empties the record sets still open. They keep their pointer to this database,
// but with no rows left their own Close does not follow it.
CDaoDatabase::~CDaoDatabase() {
    Close();
}

void CDaoDatabase::Open(LPCTSTR lpszPathName, BOOL /*bExclusive*/, BOOL bReadOnly,
                        LPCTSTR /*lpszConnect*/) {
    const std::string name = lpszPathName ? lpszPathName : "";
    const std::optional<std::string> host = pl::ToHostPath(name);
    if (!host)
        pl::dao::ThrowDao(pl::dao::kErrFileNotFound, "Could not find file '" + name + "'.");
    OpenHostPath(*host, bReadOnly, FALSE);
    // Replaces the host path that OpenHostPath stored, so GetName answers with the path the caller
    // gave.
    m_strName = name.c_str();
}

void CDaoDatabase::Create(LPCTSTR lpszPathName) {
    const std::string name = lpszPathName ? lpszPathName : "";
    const std::optional<std::string> host = pl::ToHostPath(name);
    if (!host)
        pl::dao::ThrowDao(pl::dao::kErrFileNotFound, "Could not find file '" + name + "'.");
    OpenHostPath(*host, FALSE, TRUE);
    m_strName = name.c_str();
}

void CDaoDatabase::OpenHostPath(const std::string& hostPath, BOOL bReadOnly, BOOL bCreate) {
    Close();
    struct stat st {};
    const bool exists = ::stat(hostPath.c_str(), &st) == 0;
    if (bCreate && exists)
        pl::dao::ThrowDao(pl::dao::kErrEngine, "Database already exists.");
    if (!bCreate && !exists)
        pl::dao::ThrowDao(pl::dao::kErrFileNotFound, "Could not find file '" + hostPath + "'.");
    // st is filled in here: the two checks above leave a non-creating open only when stat
    // succeeded.
    if (!bCreate && S_ISDIR(st.st_mode))
        pl::dao::ThrowDao(pl::dao::kErrNotADatabase,
                          "Unrecognized database format '" + hostPath + "'.");
    m_pDb = pl::dao::Guarded([&] {
        return std::make_unique<pl::dao::SqliteDb>(hostPath, bReadOnly != FALSE, bCreate != FALSE);
    });
    m_bReadOnly = bReadOnly;
    m_strName = hostPath.c_str();
    // A workspace passed in that already holds a database keeps it; the built-in one takes the new
    // engine.
    if (m_pWorkspace == &m_defaultWorkspace || !m_pWorkspace->IsOpen())
        m_pWorkspace->Attach(m_pDb.get());
}

void CDaoDatabase::Close() {
    // Each record set's Close takes it out of m_openSets, which is what ends this loop. It runs
    // before the engine is released because the sets work through it.
    while (!m_openSets.empty())
        m_openSets.back()->Close();
    if (!m_pDb)
        return;
    if (m_pWorkspace)
        m_pWorkspace->Attach(NULL);
    m_pDb.reset();
}

void CDaoDatabase::Execute(LPCTSTR lpszSQL, int /*nOptions*/) {
    // Every error is raised, whether or not dbFailOnError was asked for:
    // an action query that half fails must not pass as done.
    if (!m_pDb)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    const std::string jet = lpszSQL ? lpszSQL : "";
    pl::dao::Guarded([&] {
        const pl::dao::RewrittenSql sql =
            pl::dao::RewriteJetSql(jet, pl::dao::JetSqlKind::Statement);
        auto stmt = m_pDb->Prepare(sql.sql);
        int index = 1;
        // Literals were lifted out of the text and come back as slots in order, bound from index 1
        // as SQLite counts. No parameter values can be given here, so a parameter slot is an
        // error.
        for (const pl::dao::BindSlot& slot : sql.binds) {
            if (slot.isParam)
                throw pl::dao::JetSqlError("Too few parameters. Expected 1.");
            stmt->Bind(index++, slot.text);
        }
        while (stmt->Step()) {
        }
        stmt->Reset();
        m_nRecordsAffected = m_pDb->Changes();
    });
}
