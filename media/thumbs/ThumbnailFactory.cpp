/*
 * Builds the thumbnail object for a reference in two steps. It first collects the item's text,
 * choosing the table by media type and by whether the item counts as local, and then switches on
 * the media type to pick the class. Pictures and sounds go through helpers that open the graphic
 * record or find the sound folder. The look-ups share three record sets that are opened on first
 * use. The helpers may throw, and CreateThumbnail turns a CException of any kind into a NULL
 * result.
 */
#include "media/thumbs/ThumbnailFactory.h"

#include "core/app/DataFileKind.h"
#include "core/app/OVAppServices.h"
#include "core/data/DataServices.h"
#include "core/data/FirstLineSet.h"
#include "core/data/FlagSet.h"
#include "core/data/Reference.h"
#include "core/data/Rin.h"
#include "core/data/TimelinesSet.h"
#include "core/data/XDatabase.h"
#include "core/mainwin/FeatureHost.h"
#include "media/grf/GrfDocument.h"
#include "media/thumbs/AudioTextThumb.h"
#include "media/thumbs/BitmapThumb.h"
#include "media/thumbs/MiniArtThumb.h"
#include "media/thumbs/TextThumb.h"
#include "ui/dib/Dib.h"
#include "ui/thumbs/TimelineThumb.h"

namespace {

// Opens the set with the filter the first time, requeries it after; TRUE
// when a row matched. A set whose opening failed is dropped, so the next
// look-up opens it again.
template <class Set> BOOL LookUp(std::unique_ptr<Set>& set, const CString& strFilter) {
    if (!set) {
        CDataServices* services = GetDataServices();
        COVDatabase* db = services ? services->GetDatabase() : nullptr;
        if (!db)
            return FALSE;
        auto made = std::make_unique<Set>(db);
        made->m_strFilter = strFilter;
        made->Open(nullptr, FALSE);
        set = std::move(made);
    } else {
        set->m_strFilter = strFilter;
        set->Requery();
    }
    return !set->IsEOF();
}

} // namespace

IMPLEMENT_DYNAMIC(CThumbnailFactory, CObject)

CThumbnailFactory::CThumbnailFactory() = default;

// The header only forward-declares the set classes, so the destructor must stand here, where they
// are complete and unique_ptr can delete them.
CThumbnailFactory::~CThumbnailFactory() {
    CloseRecordsets();
}

// Skips sets that were not opened, so repeated calls do no harm; the next look-up makes its set
// anew.
void CThumbnailFactory::CloseRecordsets() {
    auto close = [](auto& set) {
        if (set && set->IsOpen())
            set->Close();
        set.reset();
    };
    close(m_pTimelines);
    close(m_pFirstLines);
    close(m_pFlags);
}

BOOL CThumbnailFactory::OnIdle(LONG) {
    CloseRecordsets();
    return FALSE;
}

void CThumbnailFactory::GetFirstLine(long nRin, CString& strOut) {
    CString filter;
    // The code is compared as text, so it is padded to seven digits: 42 is looked up as '0000042'.
    // Without a match strOut stays empty.
    filter.Format("[Rin Code] = '%07lu'", static_cast<unsigned long>(nRin));
    strOut.Empty();
    if (LookUp(m_pFirstLines, filter))
        strOut = m_pFirstLines->m_FirstLine;
}

void CThumbnailFactory::GetFlagRecord(long nRin, CString& strOut) {
    CString filter;
    // The temporary CRin lives until Format returns, which keeps the pointer from GetCode valid
    // for the call.
    filter.Format("RIT = '%s'", static_cast<LPCTSTR>(CRin(nRin).GetCode()));
    strOut.Empty();
    if (LookUp(m_pFlags, filter))
        strOut = m_pFlags->m_Description;
}

CString CThumbnailFactory::GetArticleTitle(long nRin) {
    CString filter;
    filter.Format("RIN = %ld", nRin);
    return LookUp(m_pTimelines, filter) ? m_pTimelines->m_ArticleTitle : CString();
}

CThumbnail* CThumbnailFactory::CreateThumbnail(CReference* pRef) {
    if (!pRef)
        return nullptr;
    try {
        const DWORD type = pRef->GetMediaType();
        const long rin = pRef->GetRin();
        // Both conditions must hold: 10000007 is over the limit and so takes its text from the
        // flag record even when it is available.
        const BOOL local = pRef->IsAvailable() && rin < kLocalRinLimit;
        CString text;
        if (type == OV_MEDIA_POPUP) {
            text = GetArticleTitle(rin);
        } else if (local && type != OV_MEDIA_MINI_ARTICLE) {
            GetFirstLine(rin, text);
        } else if (!local) {
            CString description;
            GetFlagRecord(rin, description);
            // The space makes this text at least one character long, so the empty-text test for
            // articles below refuses only local items.
            text = pRef->GetTitle() + " " + description;
            m_strHeading = pRef->GetTitle();
        }
        switch (type) {
        case OV_MEDIA_ARTICLE:
        case OV_MEDIA_TABLE: {
            if (text.IsEmpty())
                return nullptr;
            auto* thumb = new CTextThumb(pRef, &text, &m_strHeading);
            m_strHeading.Empty();
            return thumb;
        }
        case OV_MEDIA_ANIMATION:
        case OV_MEDIA_VIDEO:
        case OV_MEDIA_PICTURE:
        case OV_MEDIA_SIMULATION:
        case OV_MEDIA_VR:
        case OV_MEDIA_BUBBLE:
            return MakePicture(pRef, text, FALSE);
        case OV_MEDIA_MAP:
            return MakePicture(pRef, text, TRUE);
        case OV_MEDIA_PICTURE_SOUND:
        case OV_MEDIA_SOUND:
            return MakeSound(pRef);
        case OV_MEDIA_MINI_ARTICLE:
            return new CMiniArtThumb(pRef);
        case OV_MEDIA_POPUP: {
            auto* thumb = new CTimelineThumb(pRef, text);
            m_strHeading.Empty();
            return thumb;
        }
        case OV_MEDIA_FURTHER:
            AfxThrowNotSupportedException();
        default:
            return nullptr;
        }
    } catch (CUserException* e) {
        // Ends quietly, since by MFC convention whoever throws a user exception has already told
        // the user. This handler and the memory one must precede CException, their base class, or
        // they would not be reached.
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
        AfxMessageBox("Insufficient memory to create thumbnail.", MB_OK | MB_ICONSTOP);
    } catch (CException* e) {
        e->ReportError(MB_OK);
        e->Delete();
    }
    return nullptr;
}

CThumbnail* CThumbnailFactory::MakePicture(CReference* pRef, CString& strText, BOOL bMap) {
    CGrfDocument doc;
    if (!doc.Open(pRef, TRUE))
        return nullptr; // the record has said why
    std::unique_ptr<CDib> picture(doc.CreateThumbnailDib());
    if (!picture) {
        // A picture thumbnail sizes and draws itself from its picture.
        AfxMessageBox("GIF Decoder ERROR thumbnail will show detailed information", MB_OK);
        return nullptr;
    }
    if (bMap) {
        m_strMapTitle = doc.GetTitle();
        // A map is labelled with its record's title, so strText goes unused here; release gives
        // the picture up to the thumbnail.
        return new CBitmapThumb(picture.release(), pRef, &m_strMapTitle);
    }
    if (pRef->HasLinkedMedia())
        AfxThrowNotSupportedException();
    return new CBitmapThumb(picture.release(), pRef, &strText);
}

CThumbnail* CThumbnailFactory::MakeSound(CReference* pRef) {
    const long rin = pRef->GetRin();
    // Both ends belong to the range: 6999999 gets a card, 7000000 gets NULL without a message.
    if (rin < kFirstSoundRin || rin > kLastSoundRin)
        return nullptr;
    COVAppServices* services = OVGetAppServices();
    CString folder;
    if (!services || !services->LocateDataFile(folder, kindSounds, 1, TRUE))
        AfxThrowUserException();
    CString firstLine;
    GetFirstLine(rin, firstLine);
    auto* thumb = new CAudioTextThumb(pRef, &firstLine, 0);
    // Folder and name are joined as they are, so the separator must come with one of them.
    thumb->SetSoundFile(folder + CGrfDocument::SoundFileName(rin));
    return thumb;
}
