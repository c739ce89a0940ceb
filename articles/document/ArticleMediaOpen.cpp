/*
 * Sends an article item to the window that shows its kind, by posting a message with a heap object
 * to the top-level frame. The media type picks the path: maps and articles or tables travel as the
 * reference itself, while media travel with a list built from the document's entries and captions.
 * An object that cannot be posted is deleted on the spot.
 */
#include "articles/document/ArticleMediaOpen.h"

#include <memory>

#include "articles/document/ArticleDocument.h"
#include "core/data/MediaDisplayRef.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceFactory.h"
#include "core/data/ReferenceList.h"
#include "core/mainwin/Messages.h"

namespace {

enum : UINT { kArticleWindowId = 8001, kAtlasWindowId = 8003, kMediaWindowId = 8005 };

} // namespace

int ArticleMediaItemCount(const CArticleDocument* pDoc) {
    if (!pDoc)
        return 0;
    const int count = pDoc->GetMediaCount();
    return pDoc->GetYear() < 1998 ? count / 2 : count;
}

void OpenArticleItem(CWnd* pFrom, CReference* pRef, CArticleDocument* pDoc, BOOL bWithoutSounds) {
    // Owns the reference from the first line, so every early return frees it.
    std::unique_ptr<CReference> ref(pRef);
    if (!ref)
        return;
    CWnd* frame = pFrom ? pFrom->GetTopLevelParent() : nullptr;
    // Once a message is posted the object belongs to the receiver. With no frame, or when posting
    // fails, nobody would receive it, so it is deleted here.
    auto post = [&](UINT message, UINT target, CObject* object) {
        if (!frame || !frame->PostMessage(message, target, reinterpret_cast<LPARAM>(object)))
            delete object;
    };
    const DWORD type = ref->GetMediaType();
    if (type == OV_MEDIA_MAP) {
        post(WM_OV_OPEN_REFERENCE, kAtlasWindowId, ref.release());
    } else if (type == OV_MEDIA_ARTICLE || type == OV_MEDIA_TABLE) {
        post(WM_OV_OPEN_REFERENCE, kArticleWindowId, ref.release());
    } else if (type & (kMediaListTypes | OV_MEDIA_FURTHER)) {
        // The article's media go along, for the media window's list.
        CReferenceList list;
        std::unique_ptr<CStringArray> captions(pDoc ? pDoc->GetMediaCaptions() : nullptr);
        const int count = ArticleMediaItemCount(pDoc);
        for (int i = 0; i < count; ++i) {
            const long rin = pDoc->GetMediaRin(i);
            // The caption is looked up by the entry's own index, so a skipped sound does not shift
            // the captions after it.
            if (bWithoutSounds && IsSoundRin(rin))
                continue;
            const CString caption =
                captions && i < captions->GetSize() ? captions->GetAt(i) : CString();
            try {
                if (CReference* item = CReferenceFactory().CreateReference(rin, caption, 0))
                    list.Add(item);
            } catch (CException* e) {
                e->Delete(); // an entry that makes no reference is left out
            }
        }
        // The reference and the list both end with this function, so the posted object cannot rely
        // on either pointer afterwards.
        post(WM_OV_OPEN_MEDIA, kMediaWindowId, new CMediaDisplayRef(ref.get(), &list, FALSE));
    } else {
        // The reference goes with the message.
        CString text = "Bad Media Type in Topic ";
        text += ref->GetLinkText();
        AfxMessageBox(text, MB_ICONHAND);
    }
}
