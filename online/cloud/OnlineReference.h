#pragma once
// References to items of the online service. An online reference's file is
// downloaded into the download folder under its object name, and the item
// counts as present exactly while that file is there. A mini-article is a
// short text shown in place, with no file of its own.
#include "core/data/Reference.h"
#include "core/data/Rin.h"

class COnlineReference : public CReference {
    DECLARE_DYNAMIC(COnlineReference)
public:
    COnlineReference(const CRin& rin, LPCTSTR pszObject);
    COnlineReference(const COnlineReference& other);
    COnlineReference& operator=(const COnlineReference&) = delete;
    ~COnlineReference() override;

    // The download folder and the object name; empty without an object name.
    CString GetFileName() override;
    // The download folder; FALSE, after telling the reader, when it is missing.
    BOOL GetDataFolder(CString& strFolder, BOOL bUnused) override;
    // Looks at the folder each time: nothing is cached.
    BOOL IsAvailable() override;
    CReference* Clone() const override;

    const CString& GetObjectName() const { return m_strObject; }

private:
    CString m_strObject;
};

class CMiniArticleReference : public CReference {
    DECLARE_DYNAMIC(CMiniArticleReference)
public:
    CMiniArticleReference(CRin rin, LPCTSTR pszTitle, LPCTSTR pszText);
    ~CMiniArticleReference() override;
};
