#pragma once
// The browse list's rows for a category and content filter: database list
// data over its own CWanderlaneRecSet.
#include <memory>

#include "browse/wanderlane/WanderlaneRecSet.h"
#include "ui/lists/OVDBVirtualData.h"

class CWanderlaneVirtualData : public COVDBVirtualData {
    DECLARE_DYNAMIC(CWanderlaneVirtualData)
public:
    // With NULL the application's main database. Without any database the
    // reader is told, and the data has no record set: OpenEmpty then fails.
    explicit CWanderlaneVirtualData(CXDatabase* pDb = nullptr);
    ~CWanderlaneVirtualData() override;

    // Opens the set on a filter no row meets; FALSE when it cannot be opened.
    BOOL OpenEmpty();
    // Opens the rows of a category (0..8) and content (0..12), sorted by
    // title, unless that filter is open already; the row count.
    long SetFilter(int nCategory, int nContent);

    CWanderlaneRecSet* GetRecSet() const { return m_pSet.get(); }
    BOOL HasDatabase() const { return m_pSet != nullptr; }

protected:
    CString GetContentCode() override { return m_pSet ? m_pSet->m_Content : CString(); }

private:
    std::unique_ptr<CWanderlaneRecSet> m_pSet;
};
