#pragma once
// The graphic record of one media item: title, captions, hot spots, overlay
// items, texts and the small pictures, read from the shared ov.dat, from a
// record file of a later disc or from a downloaded file. Records are outside
// input (downloads bring them too): every offset, length, count and string
// end is checked against the bytes loaded before the record is taken, and a
// record that fails is refused whole.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/afx.h"

class CDib;
class CHitList;
class CReference;
class CReferenceList;

// One hot spot as the record stores it (picture pixels).
struct GrfHotSpot {
    short top = 0, left = 0, bottom = 0, right = 0;
    DWORD target = 0; // kind 0 the linked RIN, kind 3 the sound number
    short kind = 0;   // 0 link, 1 text pop-up, 3 sound
};

// One overlay item: its kind name and its two values.
struct GrfOverlayItem {
    CString kind;     // "ZOOM_OUT", "MAP_OLAY", "TRA_OLAY", "GROUP", "LEGEND"
    DWORD value = 0;  // a RIN (ZOOM_OUT) or a list number 0 to 9
    DWORD legend = 0; // LEGEND: offset of the legend picture
    DWORD present = 0;
};

// Where each header field lies.
namespace grf {
constexpr size_t kRecordRin = 20, kReferenceRin = 24, kTitle = 36, kHotSpots = 44,
                 kHotSpotCount = 52, kOverlays = 54, kOverlayCount = 62, kCaption = 64,
                 kCaptionLength = 68, kTextCount = 72, kTexts = 74, kLists = 274, kAltCaption = 374,
                 kAltCaptionLength = 378, kNote = 382, kNoteLength = 386, kLinkedMedia = 390,
                 kLocator = 394, kThumbStart = 402, kThumbEnd = 410, kPermission = 418,
                 kListPicture = 420, kListPictureSize = 424, kHeaderSize = 428;
constexpr size_t kHotSpotSize = 16, kOverlaySize = 72, kTextEntries = 20, kTextEntrySize = 10,
                 kListCount = 10, kListSize = 10;
// The first read of each mode.
constexpr size_t kDisplayRead = 2048, kThumbnailRead = 14336;
// No record of the discs comes near this; a bigger total is damage.
constexpr size_t kMaxRecord = 4u << 20;
// Search-hit sections inside a record.
constexpr int kHotSpotSection = 220, kCaptionSection = 221, kTextSection = 223;
} // namespace grf

class CGrfDocument : public CObject {
    DECLARE_DYNAMIC(CGrfDocument)
public:
    // Opens the shared store on the first construction of the run; a locator
    // that cannot bring disc 1 raises the user exception and the next
    // construction tries again.
    CGrfDocument();
    // A document for records already in memory (LoadBytes): no store is opened.
    struct InMemory {};
    explicit CGrfDocument(InMemory) {}
    ~CGrfDocument() override;
    CGrfDocument(const CGrfDocument&) = delete;
    CGrfDocument& operator=(const CGrfDocument&) = delete;

    // Downloads an online item first when it is not here yet, then Create.
    BOOL Open(CReference* pRef, BOOL bThumbnail);
    BOOL Create(CReference* pRef, BOOL bThumbnail);
    // The record from bytes already read (the reference is cloned when given):
    // checks and adjusts it as Create does. pError receives the reason of a refusal.
    BOOL LoadBytes(std::vector<BYTE> bytes, const CReference* pRef, BOOL bThumbnail,
                   CString* pError = nullptr);
    BOOL IsLoaded() const { return !m_record.empty(); }

    long GetRin() const;
    CString GetTitle() const;
    CReference* CreateReference() const;
    LPCTSTR GetCaption() const;
    long GetCaptionLength() const;
    void GetAltCaption(CString* pOut) const;
    void GetNoteText(CString* pOut) const;
    int GetTextCount() const;
    LPCTSTR GetText(int n) const;
    int GetHotSpotCount() const;
    const GrfHotSpot* GetHotSpot(int i) const;
    int HitTestHotSpot(int x, int y) const;
    CReference* GetHotSpotReference(int n) const;
    DWORD GetHotSpotSound(int n) const;
    int GetHotSpotSection(int n) const;
    const GrfHotSpot* GetHotSpotForSection(int n) const;
    int GetOverlayCount() const;
    const GrfOverlayItem* GetOverlayItem(int i) const;
    CReference* GetZoomOutReference() const;
    CReferenceList* GetOverlayReferences() const;
    CReferenceList* GetGroupReferences() const;
    DWORD GetLegendId() const;
    CDib* CreateThumbnailDib() const;
    CDib* CreatePictureDib() const;
    DWORD GetPicturePosition() const;
    DWORD GetLegendPosition() const;
    DWORD GetLocatorPosition() const;
    CString GetMediaFileName() const;
    BOOL GetMediaFolder(CString* pFolder, BOOL bPrompt) const;
    int GetDiscNumber() const;
    DWORD GetMediaType() const;
    long GetLinkedMediaRin() const;
    CHitList* GetPositionList() const;
    BOOL IsPrintableType() const;
    BOOL CanPrint() const;
    BOOL CanCopy() const;
    BOOL IsThumbnailMode() const { return m_bThumbnail; }
    const CReference* GetReference() const { return m_pRef; }
    // The raw record as loaded (and adjusted).
    const std::vector<BYTE>& GetBytes() const { return m_record; }

    // "AU%06ld.mov" with the RIN modulo 1,000,000: the sound of a sound item
    // as the media window and the thumbnails name it.
    static CString SoundFileName(long nRin);
    // The media file name of a type for a record RIN; the not-supported
    // exception for a type without one.
    static CString MediaFileNameFor(DWORD dwMediaType, long nRecordRin);
    // Forgets the shared store (tests, and a disc taken out): the next
    // construction opens it again.
    static void CloseSharedStore();

private:
    BOOL ReadFrom(CFile& file, DWORD dwStart, BOOL bThumbnail);
    void Fail(const CString& strText) const;
    DWORD Dword(size_t at) const;
    short Short(size_t at) const;
    CReferenceList* ListReferences(const char* pszKind1, const char* pszKind2) const;
    LPCTSTR TextAt(DWORD dwOffset) const;

    CReference* m_pRef = nullptr;
    std::vector<BYTE> m_record;
    std::vector<GrfHotSpot> m_hotSpots;
    std::vector<GrfOverlayItem> m_overlays;
    int m_nNamedTexts = 0;
    BOOL m_bThumbnail = FALSE;
};

// The checks alone, for the fuzz target and the writer's tests: the reason a
// record is refused, or "" when it is sound.
std::string CheckGrfRecord(const std::vector<BYTE>& record, bool bThumbnail);
