#pragma once
// A reference: the one currency in which features hand each other something
// to open. Compared by RIN, cloned for every list that shows it, never stored.
#include "platform/afx/afx.h"

class CHitList;
class CReferenceList;
class CTextLocation;
struct RomLinkRecord;

// Media types, one bit each; 0 is a heading in a reference list.
enum : DWORD {
    OV_MEDIA_ARTICLE = 0x100,
    OV_MEDIA_ANIMATION = 0x200,
    OV_MEDIA_VIDEO = 0x400,
    OV_MEDIA_PICTURE = 0x800,
    OV_MEDIA_PICTURE_SOUND = 0x1000,
    OV_MEDIA_SIMULATION = 0x2000,
    OV_MEDIA_MAP = 0x4000,
    OV_MEDIA_VR = 0x8000,
    OV_MEDIA_SOUND = 0x10000,
    OV_MEDIA_TABLE = 0x20000,
    OV_MEDIA_FURTHER = 0x40000,
    OV_MEDIA_MINI_ARTICLE = 0x80000,
    OV_MEDIA_BUBBLE = 0x100000,
    OV_MEDIA_POPUP = 0x200000,
};

class CReference : public CObject {
    DECLARE_DYNAMIC(CReference)
public:
    enum { kindKeyword = 0, kindTopic = 1, kindPlain = 3 };

    CReference();
    CReference(long nRin, LPCTSTR pszTitle);
    CReference(const CReference& other);
    CReference& operator=(const CReference& other) { return CopyFrom(other); }
    virtual ~CReference();

    void Serialize(CArchive&) override {}

    virtual void SetSubReferences(CReferenceList*) {}
    virtual CReferenceList* GetSubReferences() { return NULL; }
    virtual BOOL IsSameItem(const CReference* pOther) const;
    virtual BOOL HasMediaDescription() const { return FALSE; }
    virtual CString GetMediaDescription() const { return CString(); }
    virtual int GetDiscNumber() const { return m_nDiscNumber; }
    virtual CString GetFileName();
    virtual int GetDataKind() const;
    virtual BOOL GetDataFolder(CString& strFolder, BOOL bPrompt);
    virtual BOOL IsAvailable() { return TRUE; }
    virtual void MakeLink();
    virtual CReference* Clone() const;
    virtual CReference& CopyFrom(const CReference& other);

    void Reset();
    void LoadRomLink(long nRin);
    // The RIN, storage, disc, media type and linked-media mark of a resource
    // link record (what LoadRomLink fills; the search completes its own
    // references from the table with it).
    void ApplyRomLink(const RomLinkRecord& rec);

    void GetTitle(CString& strTitle) const { strTitle = m_strTitle; }
    const CString& GetTitle() const { return m_strTitle; }
    void GetTitle(char* pBuffer, int nSize) const;
    void SetTitle(LPCTSTR pszTitle) { m_strTitle = pszTitle ? pszTitle : ""; }
    void SetTitle(const CString& strTitle) { m_strTitle = strTitle; }
    int GetKind() const { return m_nKind; }
    int GetOutlineLevel() const { return m_nOutlineLevel; }
    void SetOutlineLevel(int nLevel) { m_nOutlineLevel = nLevel; }
    long GetRin() const { return m_nRin; }
    void SetRin(long nRin) { m_nRin = nRin; }
    DWORD GetMediaType() const { return m_dwMediaType; }
    void SetMediaType(DWORD dwType) { m_dwMediaType = dwType; }
    DWORD GetDiscMask() const { return m_dwDiscMask; }
    void SetDiscMask(DWORD dwMask) { m_dwDiscMask = dwMask; }
    DWORD GetRomLocation() const { return m_dwRomLocation; }
    void SetRomLocation(long nRin, DWORD dwLocation, DWORD dwBlockCount);
    DWORD GetBlockCount() const { return m_dwBlockCount; }
    void SetDiscNumber(int nDisc) { m_nDiscNumber = nDisc; }
    const CString& GetLinkText() const { return m_strLink; }
    void SetLink(LPCTSTR pszLink) { m_strLink = pszLink ? pszLink : ""; }
    CHitList* GetPositionList() const { return m_pPositions; }
    void SetPositionList(CHitList* pList);
    BOOL HasLinkedMedia() const { return m_dwLinkedMedia != 0; }
    void SetHasLinkedMedia(BOOL bHas) { m_dwLinkedMedia = bHas ? 0xFFFFFFFFu : 0; }
    void SetLinkedMedia(DWORD dwRin) { m_dwLinkedMedia = dwRin; }
    long GetLinkedMediaRin() const;
    long GetUpdateRin() const { return m_nUpdateRin; }
    void SetUpdateRin(long nRin) { m_nUpdateRin = nRin; }

protected:
    // The fields the copy operations carry (all but the update RIN).
    void CopyFields(const CReference& other);

    CString m_strTitle;
    int m_nKind = kindPlain;
    int m_nOutlineLevel = 0;
    DWORD m_dwDiscMask = 0;
    DWORD m_dwMediaType = 0;
    long m_nRin = 0;
    DWORD m_dwRomLocation = 0;
    DWORD m_dwBlockCount = 0;
    CString m_strLink;
    CHitList* m_pPositions = NULL;
    int m_nDiscNumber = 0;
    DWORD m_dwLinkedMedia = 0;
    long m_nUpdateRin = 0;
};
