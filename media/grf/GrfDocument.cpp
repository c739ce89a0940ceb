/*
 * Loads one graphic record, checks it and answers questions about it from memory. Open and Create
 * pick the source by disc number: the shared store, a file named after the RIN, or the reference's
 * own file. ReadFrom fetches the bytes, and LoadBytes cuts them to the length the header gives,
 * has them checked, unpacks hot spots and overlay items and adjusts the thumbnail offsets. The
 * getters then work on that copy without touching the file, so text pointers they return hold only
 * until the next load. The store is one static object shared by the documents.
 */
#include "media/grf/GrfDocument.h"

#include <cstring>
#include <functional>
#include <memory>

#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"
#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"
#include "ui/dib/Dib.h"

IMPLEMENT_DYNAMIC(CGrfDocument, CObject)

using namespace grf;

namespace {

constexpr int kStoreKind = 11;
constexpr UINT kOpenFlags = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

// The store every document reads, opened by the first document of the run.
struct SharedStore {
    std::unique_ptr<CFile> file;
    CString path;
    bool needOpen = true;
};

// Built on first use and kept for the rest of the run, so the file stays open between documents.
SharedStore& Store() {
    static SharedStore store;
    return store;
}

// Opens folder + "OV.DAT" unless that is the store already open.
bool OpenStore(const std::string& folder) {
    SharedStore& s = Store();
    // The parts are joined as they are, so the folder has to end in its own separator.
    const CString path = CString(folder.c_str()) + "OV.DAT";
    if (s.file && s.path == path)
        return true;
    // The old store is closed before the new one is tried. If that fails, file stays null, and the
    // next call tries again even though path still holds the old name.
    s.file.reset();
    auto file = std::make_unique<CFile>();
    CFileException error;
    if (!file->Open(path, kOpenFlags, &error)) {
        CString text;
        text.Format("CGrfDocument::CGrfDocument() Can't open %s\nError: %d",
                    static_cast<LPCTSTR>(path), error.m_cause);
        OVMessageBox(text, nullptr, MB_OK);
        return false;
    }
    s.file = std::move(file);
    s.path = path;
    return true;
}

// Reads four bytes, lowest first, at any alignment. Past the end it gives 0, so the header getters
// of an unloaded document answer 0 instead of reading outside the vector.
DWORD ReadDword(const std::vector<BYTE>& b, size_t at) {
    if (at + 4 > b.size())
        return 0;
    return static_cast<DWORD>(b[at]) | static_cast<DWORD>(b[at + 1]) << 8 |
           static_cast<DWORD>(b[at + 2]) << 16 | static_cast<DWORD>(b[at + 3]) << 24;
}

// The result is signed: the bytes FF FF give -1. That is why the counts read with it are tested
// for less than zero.
short ReadShort(const std::vector<BYTE>& b, size_t at) {
    if (at + 2 > b.size())
        return 0;
    return static_cast<short>(static_cast<uint16_t>(b[at] | b[at + 1] << 8));
}

// Has no bounds check of its own: the caller must know that four bytes exist at this place.
void WriteDword(std::vector<BYTE>& b, size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
}

// A NUL-terminated text that starts and ends inside the record.
bool TextFits(const std::vector<BYTE>& b, size_t at) {
    if (at >= b.size())
        return false;
    return std::memchr(b.data() + at, 0, b.size() - at) != nullptr;
}

// A text with a stored length: its bytes and a terminator inside the record.
bool SizedTextFits(const std::vector<BYTE>& b, size_t offsetAt, size_t lengthAt) {
    const int32_t length = static_cast<int32_t>(ReadDword(b, lengthAt));
    // Without a length the offset is not looked at; the getters return "" in the same case and
    // never follow it.
    if (length < 1)
        return true;
    const size_t at = ReadDword(b, offsetAt);
    // The offset is tested first, so the subtraction cannot wrap. In a record of 100 bytes, a text
    // of length 5 at offset 98 is refused, as only 2 bytes are left.
    return at < b.size() && static_cast<size_t>(length) <= b.size() - at && TextFits(b, at);
}

// The name fills bytes 48 to 63 of the item and need not be terminated when all 16 are used. The
// caller must have checked that the item lies inside the record.
std::string KindName(const std::vector<BYTE>& b, size_t item) {
    const char* p = reinterpret_cast<const char*>(b.data() + item + 48);
    return std::string(p, strnlen(p, 16));
}

bool IsListKind(const std::string& kind) {
    return kind == "MAP_OLAY" || kind == "TRA_OLAY" || kind == "GROUP";
}

// Walks list descriptor n: each element's title and RIN; false when an
// element reaches past the record.
bool WalkList(const std::vector<BYTE>& b, DWORD n,
              const std::function<void(const char*, long)>& onElement) {
    // The ten descriptors of 10 bytes lie in the header, from 274 up to 374. As n is unsigned, a
    // stored negative number is refused here too.
    if (n >= kListCount)
        return false;
    const size_t descriptor = kLists + n * kListSize;
    size_t at = ReadDword(b, descriptor);
    const short count = ReadShort(b, descriptor + 8);
    if (count < 0)
        return false;
    for (short i = 0; i < count; ++i) {
        if (!TextFits(b, at))
            return false;
        // An element is a title, its terminator and a 4-byte RIN, with no padding. With "Map" at
        // 500 the terminator is at 503, the RIN at 504, and the next element starts at 508.
        const size_t end = at + std::strlen(reinterpret_cast<const char*>(b.data() + at)) + 1;
        if (end + 4 > b.size())
            return false;
        // CheckGrfRecord passes no callback and uses the walk as a check only. Elements before a
        // bad one have already been handed over when the walk returns false.
        if (onElement)
            onElement(reinterpret_cast<const char*>(b.data() + at),
                      static_cast<long>(ReadDword(b, end)));
        at = end + 4;
    }
    return true;
}

// A reference for a RIN of the record; the RIN stays when the link table
// does not know it.
CReference* MakeReference(long nRin, LPCTSTR pszTitle) {
    // Held by the unique_ptr until the RIN is settled, then handed to the caller, who must delete
    // it.
    auto ref = std::make_unique<CReference>(nRin, pszTitle);
    if (ref->GetRin() == 0)
        ref->SetRin(nRin);
    return ref.release();
}

} // namespace

// Gives the reason of the first check that fails. The order matters: signature and header size
// come first, so the fixed fields read afterwards are real bytes and not the 0 of a read past the
// end.
std::string CheckGrfRecord(const std::vector<BYTE>& b, bool bThumbnail) {
    if (b.size() < 2 || b[0] != 'G' || b[1] != 'R')
        return "no record signature";
    if (b.size() < kHeaderSize)
        return "the header is cut short";
    if (!TextFits(b, ReadDword(b, kTitle)))
        return "the title lies outside the record";
    const short spots = ReadShort(b, kHotSpotCount);
    const size_t spotTable = ReadDword(b, kHotSpots);
    // The table start is compared before it is subtracted. 3 hot spots need 3 * 16 = 48 bytes
    // after it; with a count of 0 the offset does not matter.
    if (spots < 0 ||
        (spots > 0 && (spotTable > b.size() ||
                       static_cast<size_t>(spots) * kHotSpotSize > b.size() - spotTable)))
        return "the hot-spot table lies outside the record";
    const short overlays = ReadShort(b, kOverlayCount);
    const size_t overlayTable = ReadDword(b, kOverlays);
    if (overlays < 0 ||
        (overlays > 0 && (overlayTable > b.size() ||
                          static_cast<size_t>(overlays) * kOverlaySize > b.size() - overlayTable)))
        return "the overlay table lies outside the record";
    for (short i = 0; i < overlays; ++i) {
        const size_t item = overlayTable + static_cast<size_t>(i) * kOverlaySize;
        // Only these kinds hold a list number in their value; for ZOOM_OUT the same field is a RIN
        // and must not be used as an index.
        if (IsListKind(KindName(b, item)) && !WalkList(b, ReadDword(b, item + 2), nullptr))
            return "an overlay list lies outside the record";
    }
    if (!SizedTextFits(b, kCaption, kCaptionLength))
        return "the caption lies outside the record";
    if (!SizedTextFits(b, kAltCaption, kAltCaptionLength))
        return "the alternate caption lies outside the record";
    if (!SizedTextFits(b, kNote, kNoteLength))
        return "the note lies outside the record";
    const short texts = ReadShort(b, kTextCount);
    // 20 entries of 10 bytes fill the header from 74 to 274, where the list descriptors begin, so
    // a larger count would read those as texts.
    if (texts < 0 || static_cast<size_t>(texts) > kTextEntries)
        return "the text count is out of range";
    for (short i = 0; i < texts; ++i)
        if (!TextFits(b, ReadDword(b, kTexts + static_cast<size_t>(i) * kTextEntrySize + 4)))
            return "a text lies outside the record";
    // In display mode the bytes end 3 past the thumbnail's start, so its end and the list picture
    // cannot be tested there.
    if (bThumbnail) {
        const size_t start = ReadDword(b, kThumbStart), end = ReadDword(b, kThumbEnd);
        if (start > end || end > b.size())
            return "the thumbnail lies outside the record";
        const size_t list = ReadDword(b, kListPicture), size = ReadDword(b, kListPictureSize);
        if (size > 0 && (list > b.size() || size > b.size() - list))
            return "the list picture lies outside the record";
    }
    return "";
}

CGrfDocument::CGrfDocument() {
    SharedStore& s = Store();
    if (!s.needOpen)
        return;
    std::string folder;
    // The exception leaves needOpen set, so the next construction looks for the disc again.
    if (!OVLocateDataFile(folder, kStoreKind, 1, TRUE))
        AfxThrowUserException();
    // A store that did not open is tried again by the next document and by
    // every read from disc 1, so a disc put back is found.
    if (OpenStore(folder))
        s.needOpen = false;
}

// The reference is a private clone made by KeepReference, so it is deleted here and not by the
// caller of Create.
CGrfDocument::~CGrfDocument() {
    delete m_pRef;
}

// Documents already loaded keep working from their own bytes. With needOpen set again, the next
// constructor looks for the store anew.
void CGrfDocument::CloseSharedStore() {
    SharedStore& s = Store();
    s.file.reset();
    s.path.Empty();
    s.needOpen = true;
}

void CGrfDocument::Fail(const CString& strText) const {
    OVMessageBox(strText, nullptr, MB_OK);
}

namespace {

// A document opened again keeps a copy of the new reference only; the copy
// is made first, as the reference given may be the one kept.
void KeepReference(CReference*& kept, const CReference& ref) {
    CReference* copy = ref.Clone();
    delete kept;
    kept = copy;
}

} // namespace

BOOL CGrfDocument::Open(CReference* pRef, BOOL bThumbnail) {
    if (!pRef)
        return FALSE;
    // An online item not yet downloaded: without an online manager in this
    // program it cannot be had.
    if (!pRef->IsAvailable())
        return FALSE;
    if (!Create(pRef, bThumbnail))
        return FALSE;
    // The field is overwritten for disc 2 whatever the record holds, so GetLinkedMediaRin then
    // answers 1. Create has succeeded by now, so the header is there to write to.
    if (pRef->GetDiscNumber() == 2)
        WriteDword(m_record, kLinkedMedia, 1);
    const DWORD linked = ReadDword(m_record, kLinkedMedia);
    // The clone was made before this number was known, so both the caller's reference and the kept
    // one must be told.
    if (pRef->HasLinkedMedia() && linked != 0) {
        pRef->SetLinkedMedia(linked);
        m_pRef->SetLinkedMedia(linked);
    }
    return TRUE;
}

BOOL CGrfDocument::Create(CReference* pRef, BOOL bThumbnail) {
    if (!pRef)
        return FALSE;
    const int disc = pRef->GetDiscNumber();
    // Disc 1 is read from the store in both modes, disc 2 only for thumbnails. Its display records
    // and those of later discs are separate files, and a number below 1 leads to the reference's
    // own file name.
    if (disc == 1 || (disc == 2 && bThumbnail)) {
        std::string folder;
        if (!OVLocateDataFile(folder, kStoreKind, 1, TRUE))
            return FALSE;
        if (!OpenStore(folder))
            return FALSE;
        Store().needOpen = false;
        // The location counts blocks of 512 bytes: 10 means byte 5120.
        const DWORD start = pRef->GetRomLocation() * 512;
        // Kept only once the store is open, so a failed open leaves the earlier reference alone,
        // and before the read, which needs its disc number and RIN.
        KeepReference(m_pRef, *pRef);
        return ReadFrom(*Store().file, start, bThumbnail);
    }
    CString path;
    if (disc > 1) {
        CString folder;
        if (!pRef->GetDataFolder(folder, TRUE))
            return FALSE;
        CString name;
        // RIN 1234 gives "00001234.grf".
        name.Format("%08ld.grf", pRef->GetRin());
        path = folder + name;
        CFile file;
        if (!file.Open(path, kOpenFlags)) {
            CString text;
            text.Format("Can't open GRF file, %s", static_cast<LPCTSTR>(name));
            OVMessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        KeepReference(m_pRef, *pRef);
        return ReadFrom(file, 0, bThumbnail);
    }
    path = pRef->GetFileName();
    CFile file;
    if (path.IsEmpty() || !file.Open(path, kOpenFlags)) {
        OVMessageBox("Can't open Online GRF file.", nullptr, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    KeepReference(m_pRef, *pRef);
    return ReadFrom(file, 0, bThumbnail);
}

// Reads in two steps, as the length of a record is known only from its header. A read that comes
// up short is not reported here; LoadBytes refuses it when the bytes do not reach the total.
BOOL CGrfDocument::ReadFrom(CFile& file, DWORD dwStart, BOOL bThumbnail) {
    std::vector<BYTE> bytes(bThumbnail ? kThumbnailRead : kDisplayRead, 0);
    size_t got = 0;
    try {
        // The shared file keeps the position of the last document's read, so the place is set each
        // time.
        file.Seek(static_cast<LONG>(dwStart), CFile::begin);
        got = file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        if (got >= kHeaderSize && bytes[0] == 'G' && bytes[1] == 'R') {
            // A thumbnail document needs everything up to the thumbnail's end. A display document
            // stops 3 bytes into the thumbnail, just enough for LoadBytes to compare them with
            // "GIF".
            const size_t total = bThumbnail ? ReadDword(bytes, kThumbEnd)
                                            : size_t{ReadDword(bytes, kThumbStart)} + 3;
            // The upper limit keeps a damaged length from causing a huge allocation. A total
            // outside the range skips the second read, and LoadBytes then refuses the record.
            if (total >= kHeaderSize && total <= kMaxRecord) {
                const size_t first = bytes.size();
                // This may also shrink the buffer. With a thumbnail start of 5000 in display mode,
                // the total is 5003, and 5003 - 2048 = 2955 bytes are still to be read.
                bytes.resize(total, 0);
                if (total > first)
                    got += file.Read(bytes.data() + first, static_cast<UINT>(total - first));
                got = std::min(got, total);
            }
        }
    } catch (CException* e) {
        e->Delete();
        // A read error counts as nothing read, so it ends in the message below instead of leaving
        // the function as an exception.
        got = 0;
    }
    if (got < 2 || bytes[0] != 'G' || bytes[1] != 'R') {
        Fail("Error: Article CReference passed to CGrfDocument::Create()");
        return FALSE;
    }
    // What could not be read is not part of the record.
    bytes.resize(got);
    CString reason;
    if (!LoadBytes(std::move(bytes), nullptr, bThumbnail, &reason)) {
        CString text;
        text.Format("The graphic record of item %ld is damaged (%s) and cannot be shown.",
                    m_pRef ? m_pRef->GetRin() : 0L, static_cast<LPCTSTR>(reason));
        Fail(text);
        return FALSE;
    }
    return TRUE;
}

// Unpacks only after the checks have passed. A refusal leaves the document without a record, so
// IsLoaded is false, but a reference given is already kept.
BOOL CGrfDocument::LoadBytes(std::vector<BYTE> bytes, const CReference* pRef, BOOL bThumbnail,
                             CString* pError) {
    if (pRef) {
        KeepReference(m_pRef, *pRef);
    }
    m_record.clear();
    m_hotSpots.clear();
    m_overlays.clear();
    // Shorter input has no length fields to read; it goes on to CheckGrfRecord, which refuses it
    // with its own reason.
    if (bytes.size() >= kHeaderSize) {
        const size_t total =
            bThumbnail ? ReadDword(bytes, kThumbEnd) : size_t{ReadDword(bytes, kThumbStart)} + 3;
        if (total < kHeaderSize || total > bytes.size()) {
            if (pError)
                *pError = "the record is shorter than its header says";
            return FALSE;
        }
        // Bytes after the total are cut off first, so offsets are checked against the record and
        // not against whatever followed it in the file.
        bytes.resize(total);
    }
    const std::string reason = CheckGrfRecord(bytes, bThumbnail != FALSE);
    if (!reason.empty()) {
        if (pError)
            *pError = reason.c_str();
        return FALSE;
    }
    m_bThumbnail = bThumbnail;
    const size_t spotTable = ReadDword(bytes, kHotSpots);
    for (short i = 0; i < ReadShort(bytes, kHotSpotCount); ++i) {
        const size_t at = spotTable + static_cast<size_t>(i) * kHotSpotSize;
        GrfHotSpot h;
        h.top = ReadShort(bytes, at);
        h.left = ReadShort(bytes, at + 2);
        h.bottom = ReadShort(bytes, at + 4);
        h.right = ReadShort(bytes, at + 6);
        h.target = ReadDword(bytes, at + 8);
        h.kind = ReadShort(bytes, at + 14);
        m_hotSpots.push_back(h);
    }
    const size_t overlayTable = ReadDword(bytes, kOverlays);
    std::vector<size_t> legendAt;
    for (short i = 0; i < ReadShort(bytes, kOverlayCount); ++i) {
        const size_t at = overlayTable + static_cast<size_t>(i) * kOverlaySize;
        GrfOverlayItem o;
        o.kind = KindName(bytes, at).c_str();
        o.value = ReadDword(bytes, at + 2);
        o.legend = ReadDword(bytes, at + 64);
        o.present = ReadDword(bytes, at + 68);
        // The push comes before the item itself, so size() is its index, which is also its row in
        // the stored table.
        if (o.kind == "LEGEND")
            legendAt.push_back(m_overlays.size());
        m_overlays.push_back(o);
    }
    m_nNamedTexts = 0;
    const int texts = ReadShort(bytes, kTextCount);
    // Counts the leading entries whose first value is not 0 and stops at the first 0, even if
    // named ones follow. The pop-up hot spots are numbered after these.
    while (m_nNamedTexts < texts &&
           ReadDword(bytes, kTexts + static_cast<size_t>(m_nNamedTexts) * kTextEntrySize) != 0)
        ++m_nNamedTexts;
    m_record = std::move(bytes);

    // Stored records carry their thumbnail and legend offsets shifted by the
    // legend's place; they are moved back so the thumbnail starts at the legend.
    const DWORD start = ReadDword(m_record, kThumbStart);
    // Needs m_overlays filled above and the value not yet shifted, so it has to be read before the
    // loop below.
    const DWORD legend = GetLegendId();
    const bool gif = start + 3 <= m_record.size() && std::memcmp(&m_record[start], "GIF", 3) == 0;
    // Without a reference the disc number is 0, so records given from memory are adjusted as well.
    // A thumbnail that already starts with "GIF" is where it should be.
    if (GetDiscNumber() != 2 && !gif && legend != 0) {
        // With start 5000, end 9000 and legend 3000, delta is 2000: the thumbnail becomes 3000 to
        // 7000 and the legend 1000. The arithmetic is unsigned and wraps, so a legend behind the
        // start moves the offsets forward.
        const DWORD delta = start - legend;
        WriteDword(m_record, kThumbStart, start - delta);
        WriteDword(m_record, kThumbEnd, ReadDword(m_record, kThumbEnd) - delta);
        for (size_t i : legendAt) {
            GrfOverlayItem& o = m_overlays[i];
            o.legend -= delta;
            // The record is changed along with the unpacked item, so GetBytes and GetOverlayItem
            // agree.
            WriteDword(m_record, overlayTable + i * kOverlaySize + 64, o.legend);
        }
    }
    return TRUE;
}

DWORD CGrfDocument::Dword(size_t at) const {
    return ReadDword(m_record, at);
}

short CGrfDocument::Short(size_t at) const {
    return ReadShort(m_record, at);
}

// An offset that does not lead to a terminated text gives "", never null, so callers can use the
// result directly.
LPCTSTR CGrfDocument::TextAt(DWORD dwOffset) const {
    return TextFits(m_record, dwOffset) ? reinterpret_cast<LPCTSTR>(&m_record[dwOffset]) : "";
}

long CGrfDocument::GetRin() const {
    return static_cast<long>(Dword(kRecordRin));
}

CString CGrfDocument::GetTitle() const {
    return IsLoaded() ? CString(TextAt(Dword(kTitle))) : CString();
}

// The caller owns the result. An MFC exception on the way becomes nullptr, so null has to be
// expected.
CReference* CGrfDocument::CreateReference() const {
    try {
        return MakeReference(static_cast<long>(Dword(kReferenceRin)), GetTitle());
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}

LPCTSTR CGrfDocument::GetCaption() const {
    return GetCaptionLength() < 1 ? "" : TextAt(Dword(kCaption));
}

// The stored length can be zero or negative, and both mean no caption.
long CGrfDocument::GetCaptionLength() const {
    return static_cast<long>(static_cast<int32_t>(Dword(kCaptionLength)));
}

void CGrfDocument::GetAltCaption(CString* pOut) const {
    *pOut = static_cast<int32_t>(Dword(kAltCaptionLength)) < 1 ? "" : TextAt(Dword(kAltCaption));
}

void CGrfDocument::GetNoteText(CString* pOut) const {
    *pOut = static_cast<int32_t>(Dword(kNoteLength)) < 1 ? "" : TextAt(Dword(kNote));
}

int CGrfDocument::GetTextCount() const {
    return IsLoaded() ? Short(kTextCount) : 0;
}

// Null means no such entry, while "" can be an entry with empty text.
LPCTSTR CGrfDocument::GetText(int n) const {
    if (n < 0 || n >= GetTextCount())
        return nullptr;
    return TextAt(Dword(kTexts + static_cast<size_t>(n) * kTextEntrySize + 4));
}

int CGrfDocument::GetHotSpotCount() const {
    return static_cast<int>(m_hotSpots.size());
}

const GrfHotSpot* CGrfDocument::GetHotSpot(int i) const {
    return i >= 0 && i < GetHotSpotCount() ? &m_hotSpots[static_cast<size_t>(i)] : nullptr;
}

// Gives a number from 1, with 0 for a miss, and the first match wins where spots overlap. The
// edges do not count: left 10 and right 20 are hit from 11 to 19. A spot with target 0 is passed
// over unless it is a text pop-up.
int CGrfDocument::HitTestHotSpot(int x, int y) const {
    for (size_t i = 0; i < m_hotSpots.size(); ++i) {
        const GrfHotSpot& h = m_hotSpots[i];
        if ((h.target != 0 || h.kind == 1) && h.left < x && x < h.right && h.top < y &&
            y < h.bottom)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

CReference* CGrfDocument::GetHotSpotReference(int n) const {
    // n is the number from HitTestHotSpot. A miss, 0, becomes index -1, for which GetHotSpot gives
    // null.
    const GrfHotSpot* h = GetHotSpot(n - 1);
    if (!h || h->kind != 0)
        return nullptr;
    return MakeReference(static_cast<long>(h->target), "");
}

DWORD CGrfDocument::GetHotSpotSound(int n) const {
    const GrfHotSpot* h = GetHotSpot(n - 1);
    return h && h->kind == 3 ? h->target : 0;
}

// Pop-ups are numbered after the named texts. With 2 named texts and kinds 1, 0, 1, hot spot 3 has
// one pop-up before it and gets 223 + 2 + 1 = 226.
int CGrfDocument::GetHotSpotSection(int n) const {
    const GrfHotSpot* h = GetHotSpot(n - 1);
    if (!h || h->kind != 1)
        return 0;
    int j = 0;
    for (int i = 0; i < n - 1; ++i)
        j += m_hotSpots[static_cast<size_t>(i)].kind == 1;
    return kTextSection + m_nNamedTexts + j;
}

// Here n starts from 0, without the kTextSection that GetHotSpotSection adds. With 2 named texts,
// 2 is the first pop-up and 3 the second. The pointer goes into m_hotSpots and ends with the next
// load.
const GrfHotSpot* CGrfDocument::GetHotSpotForSection(int n) const {
    int j = 0;
    for (const GrfHotSpot& h : m_hotSpots) {
        if (h.kind != 1)
            continue;
        if (m_nNamedTexts + j == n)
            return &h;
        ++j;
    }
    return nullptr;
}

int CGrfDocument::GetOverlayCount() const {
    return static_cast<int>(m_overlays.size());
}

const GrfOverlayItem* CGrfDocument::GetOverlayItem(int i) const {
    return i >= 0 && i < GetOverlayCount() ? &m_overlays[static_cast<size_t>(i)] : nullptr;
}

CReference* CGrfDocument::GetZoomOutReference() const {
    for (const GrfOverlayItem& o : m_overlays)
        if (o.kind == "ZOOM_OUT")
            return MakeReference(static_cast<long>(o.value), "");
    return nullptr;
}

// Gathers the lists of matching items into one, in table order. The caller owns the result, and
// null stands for an empty one.
CReferenceList* CGrfDocument::ListReferences(const char* pszKind1, const char* pszKind2) const {
    auto list = std::make_unique<CReferenceList>();
    for (const GrfOverlayItem& o : m_overlays) {
        if (o.kind != pszKind1 && (!pszKind2 || o.kind != pszKind2))
            continue;
        WalkList(m_record, o.value, [&](const char* title, long rin) {
            // The pointer is let go only after Add has returned, so an exception from Add does not
            // leak the reference.
            std::unique_ptr<CReference> ref(MakeReference(rin, title));
            list->Add(ref.get());
            ref.release();
        });
    }
    return list->GetCount() > 0 ? list.release() : nullptr;
}

CReferenceList* CGrfDocument::GetOverlayReferences() const {
    return ListReferences("MAP_OLAY", "TRA_OLAY");
}

CReferenceList* CGrfDocument::GetGroupReferences() const {
    return ListReferences("GROUP", nullptr);
}

// The first LEGEND item decides, even if it is marked as not present and another follows.
DWORD CGrfDocument::GetLegendId() const {
    for (const GrfOverlayItem& o : m_overlays)
        if (o.kind == "LEGEND")
            return o.present != 0 ? o.legend : 0;
    return 0;
}

CDib* CGrfDocument::CreateThumbnailDib() const {
    if (!m_bThumbnail)
        return nullptr;
    const DWORD start = Dword(kThumbStart), end = Dword(kThumbEnd);
    // Checked again because LoadBytes may have moved the offsets since the check. In a record of
    // 6000 bytes with start 3000, end 6000 and legend 5000, the end moves to 8000 and no picture
    // is made.
    if (start >= end || end > m_record.size())
        return nullptr;
    return new CDib(&m_record[start], end - start);
}

CDib* CGrfDocument::CreatePictureDib() const {
    if (!m_bThumbnail)
        return nullptr;
    const DWORD at = Dword(kListPicture), size = Dword(kListPictureSize);
    if (size == 0 || at >= m_record.size() || size > m_record.size() - at)
        return nullptr;
    return new CDib(&m_record[at], size);
}

// The full picture follows the thumbnail, so its place in the store is the record's start plus the
// thumbnail's end: block 10 and end 7000 give 5120 + 7000 = 12120.
DWORD CGrfDocument::GetPicturePosition() const {
    return (m_pRef ? m_pRef->GetRomLocation() * 512 : 0) + Dword(kThumbEnd);
}

DWORD CGrfDocument::GetLegendPosition() const {
    const DWORD legend = GetLegendId();
    // 0 has to stay 0, meaning no legend; adding the record's start would turn it into a position
    // that looks real.
    return legend == 0 ? 0 : (m_pRef ? m_pRef->GetRomLocation() * 512 : 0) + legend;
}

DWORD CGrfDocument::GetLocatorPosition() const {
    const DWORD locator = Dword(kLocator);
    return locator == 0 ? 0 : (m_pRef ? m_pRef->GetRomLocation() * 512 : 0) + locator;
}

// Only the last six digits count: 1234567 gives "AU234567.mov".
CString CGrfDocument::SoundFileName(long nRin) {
    CString name;
    name.Format("AU%06ld.mov", nRin % 1000000);
    return name;
}

CString CGrfDocument::MediaFileNameFor(DWORD dwMediaType, long nRecordRin) {
    const char* format = nullptr;
    switch (dwMediaType) {
    case OV_MEDIA_ANIMATION:
        format = "AM%06ld.mov";
        break;
    case OV_MEDIA_VIDEO:
        format = "VD%06ld.mov";
        break;
    case OV_MEDIA_SIMULATION:
        format = "si%06ld.dll";
        break;
    case OV_MEDIA_VR:
        format = "QR%06ld.mov";
        break;
    case OV_MEDIA_SOUND:
        format = "AU%06ld.mov";
        break;
    case OV_MEDIA_BUBBLE:
        format = "Bu%06ld.bub";
        break;
    default:
        // This throws and does not return, so format is set whenever the code below runs.
        AfxThrowNotSupportedException();
    }
    CString name;
    name.Format(format, nRecordRin % 10000);
    return name;
}

CString CGrfDocument::GetMediaFileName() const {
    return MediaFileNameFor(GetMediaType(), GetRin());
}

// Without a reference the answer is FALSE and pFolder is left as it was.
BOOL CGrfDocument::GetMediaFolder(CString* pFolder, BOOL bPrompt) const {
    return m_pRef ? m_pRef->GetDataFolder(*pFolder, bPrompt) : FALSE;
}

int CGrfDocument::GetDiscNumber() const {
    return m_pRef ? m_pRef->GetDiscNumber() : 0;
}

DWORD CGrfDocument::GetMediaType() const {
    return m_pRef ? m_pRef->GetMediaType() : 0;
}

long CGrfDocument::GetLinkedMediaRin() const {
    return static_cast<long>(Dword(kLinkedMedia));
}

CHitList* CGrfDocument::GetPositionList() const {
    return m_pRef ? m_pRef->GetPositionList() : nullptr;
}

BOOL CGrfDocument::IsPrintableType() const {
    const DWORD type = GetMediaType();
    return type == OV_MEDIA_PICTURE || type == OV_MEDIA_MAP || type == OV_MEDIA_SOUND;
}

// Printing is allowed unless the record says 'N', whereas CanCopy asks for an explicit 'Y'. A
// blank permission byte therefore allows printing but not copying. IsLoaded has to come before the
// index, as an unloaded record is empty.
BOOL CGrfDocument::CanPrint() const {
    return IsPrintableType() && IsLoaded() && m_record[kPermission] != 'N';
}

BOOL CGrfDocument::CanCopy() const {
    return IsPrintableType() && IsLoaded() && m_record[kPermission] == 'Y';
}
