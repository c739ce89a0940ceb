#include "core/data/ReferenceFactory.h"

#include "core/data/DataServices.h"
#include "core/data/HitList.h"
#include "core/data/Rin.h"
#include "core/data/TextLocation.h"
#include "core/services/MessageBoxService.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

CReference* CReferenceFactory::CreateReference(long nRin, LPCTSTR pszTitle, DWORD dwDiscMask) {
    CRin rin(nRin);
    if (rin.IsOnline()) {
        CString file = rin.GetCode();
        if (rin.IsTextClass()) {
            file += ".rcv";
        } else if (rin.IsGraphicClass()) {
            file += ".grf";
        } else {
            OVMessageBox("Error: Reference to online resource with unexpected type.", nullptr,
                         MB_OK | MB_ICONEXCLAMATION);
            AfxThrowNotSupportedException();
        }
        CDataServices* services = GetDataServices();
        if (!services)
            AfxThrowNotSupportedException();
        std::unique_ptr<CReference> ref(services->CreateOnlineReference(rin, file));
        if (!ref)
            AfxThrowMemoryException();
        ref->SetTitle(pszTitle);
        ref->SetDiscMask(dwDiscMask);
        // When none of these tests fits, the reference keeps the media type the service gave it.
        if (rin.IsTextClass())
            ref->SetMediaType(OV_MEDIA_ARTICLE);
        else if (rin.IsPicture())
            ref->SetMediaType(OV_MEDIA_PICTURE);
        else if (rin.IsMovie())
            ref->SetMediaType(OV_MEDIA_VIDEO);
        else if (rin.IsSimulation())
            ref->SetMediaType(OV_MEDIA_SIMULATION);
        else if (rin.IsSound())
            ref->SetMediaType(OV_MEDIA_SOUND);
        return ref.release();
    }
    // Popups are filled in by hand, without a lookup in the link table.
    if (rin.GetClassId() == 10) {
        auto ref = std::make_unique<CReference>();
        ref->SetRin(nRin);
        ref->SetTitle(pszTitle);
        ref->SetMediaType(OV_MEDIA_POPUP);
        ref->SetDiscMask(dwDiscMask);
        return ref.release();
    }
    // The disc mask comes from the link record here, not from the argument. A RIN the table does
    // not know gives a reference with RIN 0.
    return new CReference(nRin, pszTitle);
}

CReference* CReferenceFactory::CreateReferenceFromLink(LPCTSTR pszLink) {
    const std::string link = pszLink ? pszLink : "";
    auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    if (link.size() < 5)
        AfxThrowNotSupportedException();
    for (size_t i = 0; i < 5; ++i)
        if (lower(link[i]) != "ov://"[i])
            AfxThrowNotSupportedException();

    size_t end = 5;
    while (end < link.size() && std::isdigit(static_cast<unsigned char>(link[end])))
        ++end;
    const std::string rinText = link.substr(5, end - 5);
    std::string position;
    bool table = false;
    if (end < link.size()) {
        const std::string tail = link.size() >= 3 ? link.substr(link.size() - 3) : link;
        // A closing "(t)" in either case has no number, so no section is set. Before a number only
        // a capital T is accepted.
        const bool bareTable =
            tail.size() == 3 && tail[0] == '(' && lower(tail[1]) == 't' && tail[2] == ')';
        if (!bareTable) {
            if (link[end] != '(')
                AfxThrowNotSupportedException();
            size_t at = end + 1;
            if (at < link.size() && link[at] == 'T') {
                table = true;
                ++at;
            }
            // The last character closes the parenthesis; it is not looked at.
            for (; at + 1 < link.size(); ++at) {
                if (!std::isdigit(static_cast<unsigned char>(link[at])))
                    AfxThrowNotSupportedException();
                position += link[at];
            }
        }
    }

    const CRin rin(rinText.c_str(), FALSE);
    // Section 0 is valid, so -1 stands for a link without a position.
    long section = -1;
    if (!position.empty()) {
        // A section the position word cannot hold is refused, not wrapped onto another one.
        if (position.size() > 3)
            AfxThrowNotSupportedException();
        // At most three digits get this far, so the conversion cannot overflow.
        section = std::stol(position);
        // Table n is kept as section OV_FIRST_TABLE_SECTION + n; a number already in the table
        // range stays as it is.
        if (table && section < OV_FIRST_TABLE_SECTION)
            section += OV_FIRST_TABLE_SECTION;
        if (section > OV_LAST_SECTION)
            AfxThrowNotSupportedException();
    }

    // Built only once the position has been checked, so a malformed position costs no lookup. The
    // title is left empty for the caller to set.
    std::unique_ptr<CReference> ref(CreateReference(rin.GetNumber(), "", 0));
    ref->SetLink(link.c_str());
    if (section >= 0) {
        auto positions = std::make_unique<CHitList>();
        positions->Add(CTextLocation(static_cast<int>(section), 0, 0));
        // The reference takes ownership of the list, hence the release.
        ref->SetPositionList(positions.release());
    }
    return ref.release();
}
