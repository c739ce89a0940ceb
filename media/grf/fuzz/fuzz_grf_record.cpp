// Fuzzes the graphic record checks and every question asked of a record they accept.
#include <cstring>
#include <memory>
#include <vector>

#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"
#include "media/grf/GrfDocument.h"
#include "ui/dib/Dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > grf::kMaxRecord)
        return 0;
    // The first byte picks the mode and the disc; the record follows.
    const bool thumbnail = (data[0] & 1) != 0;
    CReference ref;
    ref.SetRomLocation(3000001, 1, 1);
    ref.SetMediaType(OV_MEDIA_PICTURE);
    ref.SetDiscNumber((data[0] & 2) ? 2 : 1);
    std::vector<BYTE> bytes(data + 1, data + size);
    auto doc = std::make_unique<CGrfDocument>(CGrfDocument::InMemory{});
    if (!doc->LoadBytes(bytes, &ref, thumbnail))
        return 0;
    size_t sum = doc->GetTitle().GetLength() + std::strlen(doc->GetCaption());
    CString text;
    doc->GetAltCaption(&text);
    sum += text.GetLength();
    doc->GetNoteText(&text);
    sum += text.GetLength();
    for (int i = 0; i < doc->GetTextCount(); ++i)
        sum += std::strlen(doc->GetText(i));
    for (int i = 1; i <= doc->GetHotSpotCount(); ++i) {
        delete doc->GetHotSpotReference(i);
        sum += doc->GetHotSpotSound(i) + static_cast<size_t>(doc->GetHotSpotSection(i));
        const GrfHotSpot* h = doc->GetHotSpot(i - 1);
        sum += static_cast<size_t>(doc->HitTestHotSpot(h->left + 1, h->top + 1));
        sum += doc->GetHotSpotForSection(i) != nullptr;
    }
    delete doc->GetZoomOutReference();
    delete doc->GetOverlayReferences();
    delete doc->GetGroupReferences();
    // The pictures go to the GIF reader, fuzzed on its own; a damaged one
    // would answer with a message box, which waits for a reader.
    sum += doc->GetLegendPosition() + doc->GetLocatorPosition() + doc->GetPicturePosition();
    return sum == 0x7FFFFFFF ? 1 : 0;
}
