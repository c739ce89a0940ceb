/*
 * Declares a reference that owns a list of sub-references and adds display data such as an entry
 * count, a heading and a media description. Setting the list hands it over; getting it only lends
 * it.
 */
#pragma once
// A topic of the subject index: a reference with the references under it.
#include "core/data/Reference.h"

class CTPReference : public CReference {
    DECLARE_DYNAMIC(CTPReference)
public:
    CTPReference();
    CTPReference(const CTPReference& other);
    ~CTPReference() override;

    void SetSubReferences(CReferenceList* pList) override;
    CReferenceList* GetSubReferences() override { return m_pSubReferences; }
    BOOL HasMediaDescription() const override;
    CString GetMediaDescription() const override;
    // Not an override: through a CReference* a topic clones as a plain reference.
    virtual CTPReference* Clone();
    using CReference::Clone;
    virtual CTPReference& CopyFrom(const CTPReference& other);
    using CReference::CopyFrom;

    void AddPosition(CTextLocation* pLocation);
    int GetEntryCount() const { return m_nEntryCount; }
    // The cap keeps large counts within the byte: 200 is stored as 180. Negative counts are not
    // capped and would wrap in the cast.
    void SetEntryCount(int nCount) {
        m_nEntryCount = static_cast<BYTE>(nCount > 180 ? 180 : nCount);
    }
    void SetSubEntry(BYTE b) { m_bSubEntry = b; }
    BYTE GetSubEntry() const { return m_bSubEntry; }
    // Not checked here; HasMediaDescription tests the range when the value is read.
    void SetMediaDescriptionIndex(int nIndex) { m_nMediaDescription = static_cast<BYTE>(nIndex); }
    void SetHeading(LPCTSTR pszHeading);
    const char* GetHeading() const { return m_szHeading; }
    // The entry is borrowed, so it must outlive its use through GetEntry.
    void SetEntry(void* pEntry, int nTextOffset) {
        m_pEntry = pEntry;
        m_nTextOffset = nTextOffset;
    }
    void* GetEntry() const { return m_pEntry; }
    int GetTextOffset() const { return m_nTextOffset; }

private:
    // Owned: deleted by the destructor and when SetSubReferences replaces it.
    CReferenceList* m_pSubReferences = NULL;
    BYTE m_bSubEntry = 0;
    BYTE m_nEntryCount = 0;
    BYTE m_bFlags = 0;
    BYTE m_nMediaDescription = 0;
    char m_szHeading[256] = {};
    void* m_pEntry = NULL;
    int m_nTextOffset = 0;
};
