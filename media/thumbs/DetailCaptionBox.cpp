/*
 * Turns one text section of a graphic record, with the search hits that fall in it, into markup
 * for the mini-article view. The box reads the record through m_pDoc each time a section is set,
 * so the document has to outlive those calls; without one SetSection changes nothing and returns
 * 0.
 */
#include "media/thumbs/DetailCaptionBox.h"

#include "core/data/HitList.h"
#include "media/grf/GrfDocument.h"

CString GrfSectionMarkup(const CGrfDocument& doc, int nSection) {
    // A number that is neither the caption nor a text leaves this null, and the markup is then a
    // lone P tag.
    LPCTSTR text = nSection == grf::kCaptionSection ? doc.GetCaption()
                   : nSection >= grf::kTextSection  ? doc.GetText(nSection - grf::kTextSection)
                                                    : nullptr;
    std::vector<MiniArtHit> hits;
    if (CHitList* list = doc.GetPositionList()) {
        // From the section's first hit to the first later hit of another section.
        bool started = false;
        for (int i = 0; i < list->GetSize(); ++i) {
            const CTextLocation* at = list->GetAt(static_cast<unsigned>(i));
            if (!at)
                continue;
            if (at->GetSection() != nSection) {
                if (started)
                    break;
                continue;
            }
            started = true;
            hits.push_back({static_cast<int>(at->GetOffset()), at->GetLength()});
        }
    }
    return SectionMarkup(text ? text : "", hits);
}

IMPLEMENT_DYNAMIC(CDetailCaptionBox, CMiniArtThumb)

BEGIN_MESSAGE_MAP(CDetailCaptionBox, CMiniArtThumb)
ON_WM_CREATE()
END_MESSAGE_MAP()

CDetailCaptionBox::~CDetailCaptionBox() {
    DestroyWindow();
}

int CDetailCaptionBox::SetSection(int nSection) {
    if (!m_pDoc)
        return 0;
    return SetText(GrfSectionMarkup(*m_pDoc, nSection), TRUE, nullptr);
}

int CDetailCaptionBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The base lays out any text it already has while it is created and counts the border in: a
    // width of 2 adds 2 * (2 + 1) = 6 pixels each way to a window with WS_BORDER.
    SetBorderWidth(2);
    if (CMiniArtThumb::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetBackgroundColor(PALETTERGB(255, 255, 255));
    return 0;
}
