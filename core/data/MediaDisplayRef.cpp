/*
 * Builds and copies the saved state of the media window. The state owns its reference and its
 * list, both cloned from what the caller passes, so it outlives the caller's objects. The
 * constructor filters the list and puts the linked item in place of a reference that names one,
 * asking the installed resolver when a link is marked but its RIN is unknown. Clone goes through
 * Assign, which starts from the list already taken and does not call the resolver itself.
 */
#include "core/data/MediaDisplayRef.h"

#include <memory>

#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"

IMPLEMENT_DYNAMIC(CMediaDisplayRef, COVStateObj)

namespace {
// Never deleted here: whoever installs a resolver keeps it alive until another replaces it.
IMediaLinkResolver* g_pResolver = nullptr;
}

IMediaLinkResolver* GetMediaLinkResolver() {
    return g_pResolver;
}

IMediaLinkResolver* SetMediaLinkResolver(IMediaLinkResolver* pResolver) {
    IMediaLinkResolver* before = g_pResolver;
    g_pResolver = pResolver;
    return before;
}

CMediaDisplayRef::CMediaDisplayRef(const CReference* pRef, CReferenceList* pList, BOOL bKeepList)
    : m_bKeepList(bKeepList) {
    SetText("Media");
    SetWindowId(kWindowId);
    if (pRef)
        m_pRef = pRef->Clone();
    if (!pList)
        return;
    auto list = std::make_unique<CReferenceList>();
    for (int i = 0; i < pList->GetCount(); ++i) {
        CReference* ref = pList->GetAt(i);
        // A heading has type 0 and an article 0x100; neither shares a bit with the mask, so both
        // drop out.
        if (!ref || (ref->GetMediaType() & kMediaListTypes) == 0)
            continue;
        long linked = ref->GetLinkedMediaRin();
        // GetLinkedMediaRin gives 0 both for no link and for a link not yet resolved;
        // HasLinkedMedia tells the two apart.
        if (linked == 0 && ref->HasLinkedMedia()) {
            if (IMediaLinkResolver* resolver = GetMediaLinkResolver()) {
                // The resolver takes a non-const reference, so it works on a clone and the
                // caller's item stays unchanged.
                std::unique_ptr<CReference> probe(ref->Clone());
                linked = resolver->ReadLinkedMediaRin(*probe);
            }
        }
        std::unique_ptr<CReference> kept(linked != 0 ? new CReference(linked, ref->GetTitle())
                                                     : ref->Clone());
        if (kept->GetRin() == 0)
            kept->SetRin(linked); // a RIN the link table does not know stays what it is
        // The pointer is released only after Add returns, so a throwing Add does not leak it.
        list->Add(kept.get());
        kept.release();
    }
    m_pList = list.release();
}

CMediaDisplayRef::~CMediaDisplayRef() {
    delete m_pRef;
    delete m_pList;
}

int CMediaDisplayRef::GetDiscNumber() const {
    return m_pRef ? m_pRef->GetDiscNumber() : 1;
}

int CMediaDisplayRef::GetDataKind() const {
    return m_pRef ? m_pRef->GetDataKind() : COVStateObj::GetDataKind();
}

COVStateObj* CMediaDisplayRef::Clone() const {
    auto clone = std::make_unique<CMediaDisplayRef>(nullptr, nullptr, FALSE);
    clone->Assign(*this);
    return clone.release();
}

COVStateObj& CMediaDisplayRef::Assign(const COVStateObj& other) {
    if (&other == this)
        return *this;
    COVStateObj::Assign(other);
    // From another kind of state only the base fields are taken; the reference and list stay.
    const auto* media = dynamic_cast<const CMediaDisplayRef*>(&other);
    if (!media)
        return *this;
    // The copies are made whole before the old ones go.
    std::unique_ptr<CReference> ref(media->m_pRef ? media->m_pRef->Clone() : nullptr);
    std::unique_ptr<CReferenceList> list;
    if (media->m_pList) {
        list = std::make_unique<CReferenceList>();
        media->m_pList->CopyByType(list.get(), kMediaListTypes);
    }
    delete m_pRef;
    delete m_pList;
    m_pRef = ref.release();
    m_pList = list.release();
    m_bKeepList = media->m_bKeepList;
    return *this;
}

void CMediaDisplayRef::SetReference(const CReference* pRef) {
    std::unique_ptr<CReference> ref(pRef ? pRef->Clone() : nullptr);
    delete m_pRef;
    m_pRef = ref.release();
}
