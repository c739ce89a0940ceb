#pragma once
// The media display window's open request and its place in the history: a
// clone of the item's reference and, when the item was found among others
// (an article's media, search hits, a list), those of them that the media
// lists keep. Linked media are resolved as the list is taken: a reference
// whose graphic record names another item stands for that item.
#include "core/data/OVStateObj.h"

class CReference;
class CReferenceList;

// The media kinds the media lists keep: animations, videos, pictures,
// pictures with sound, simulations, VR scenes, sounds and bubble views.
constexpr DWORD kMediaListTypes = 0x11BE00;

// Reads the linked-media RIN a media item's graphic record names (0 for
// none). The media subsystem supplies it; without one, a reference whose
// link is not yet resolved stands for itself.
class IMediaLinkResolver {
public:
    virtual ~IMediaLinkResolver() = default;
    virtual long ReadLinkedMediaRin(CReference& ref) = 0;
};

IMediaLinkResolver* GetMediaLinkResolver();
// Puts one in force (NULL for none) and returns the one before.
IMediaLinkResolver* SetMediaLinkResolver(IMediaLinkResolver* pResolver);

class CMediaDisplayRef : public COVStateObj {
    DECLARE_DYNAMIC(CMediaDisplayRef)
public:
    enum { kWindowId = 8005 };

    // Keeps a clone of pRef (none when NULL) and, from pList, the kept kinds.
    CMediaDisplayRef(const CReference* pRef, CReferenceList* pList, BOOL bKeepList);
    ~CMediaDisplayRef() override;
    CMediaDisplayRef(const CMediaDisplayRef&) = delete;
    CMediaDisplayRef& operator=(const CMediaDisplayRef&) = delete;

    int GetDiscNumber() const override;
    int GetDataKind() const override;
    COVStateObj* Clone() const override;
    COVStateObj& Assign(const COVStateObj& other) override;

    CReference* GetReference() const { return m_pRef; }
    // Deletes the reference held and keeps a clone of pRef.
    void SetReference(const CReference* pRef);
    CReferenceList* GetMediaList() const { return m_pList; }
    BOOL GetKeepList() const { return m_bKeepList; }
    void SetKeepList(BOOL bKeep) { m_bKeepList = bKeep; }

private:
    CReference* m_pRef = nullptr;
    CReferenceList* m_pList = nullptr;
    BOOL m_bKeepList = FALSE;
};
