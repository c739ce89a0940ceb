/*
 * Refills [Eldertide List] with the distinct names cut from the history topics' titles, in sorted
 * order. The overload without arguments takes the database from the data services, and a null
 * database ends the rebuild silently. Deleting, reading and inserting share one transaction if
 * BeginTrans grants it.
 */
#include "core/data/EldertideListSet.h"

#include "core/data/DataServices.h"
#include "core/data/EldertideTopicSet.h"
#include "core/data/XDatabase.h"
#include "core/services/MessageBoxService.h"

#include <set>
#include <string>

IMPLEMENT_DYNAMIC(CEldertideListSet, CXRecordset)

void CEldertideListSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[Item]", m_Item);
}

void RebuildEldertideList() {
    CDataServices* services = GetDataServices();
    RebuildEldertideList(services ? services->GetDatabase() : NULL);
}

void RebuildEldertideList(CXDatabase* pDatabase) {
    if (!pDatabase)
        return;
    // One transaction: a rebuild that fails half-way gives back the old list.
    const BOOL inTransaction = pDatabase->BeginTrans();
    try {
        pDatabase->Execute("DELETE FROM [Eldertide List];", dbFailOnError);
        CEldertideTopicSet topics(pDatabase);
        topics.Open(NULL, FALSE);
        if (topics.IsEOF()) {
            // With no topics the emptied list is committed, before the box waits for the reader.
            if (inTransaction)
                pDatabase->CommitTrans();
            OVMessageBox("No 'Olden Days' articles available.", nullptr,
                         MB_OK | MB_ICONINFORMATION);
            return;
        }
        std::set<std::string> names;
        for (; !topics.IsEOF(); topics.MoveNext()) {
            // "Tea (China)" gives "Tea"; a title without " (" gives an empty name, which the set
            // holds once.
            const int cut = topics.m_Title.Find(" (");
            const CString name = cut >= 0 ? topics.m_Title.Left(cut) : CString();
            names.emplace(static_cast<LPCTSTR>(name), name.GetLength());
        }
        topics.Close();
        // The names are data: they go in as values, not as SQL text.
        CEldertideListSet list(pDatabase);
        list.Open(NULL, FALSE);
        for (const std::string& name : names) {
            list.AddNew();
            list.m_Item = CString(name);
            list.Update();
        }
        list.Close();
        // A failed commit is thrown so that the handler below rolls back and reports it.
        if (inTransaction && !pDatabase->CommitTrans())
            AfxThrowDaoException();
    } catch (CException* e) {
        if (inTransaction)
            pDatabase->Rollback();
        e->ReportError();
        e->Delete();
    }
}
