/*
 * Builds a graphic record in one growing byte vector. A zeroed header comes first; texts, tables
 * and pictures are appended behind it, and the position of each part is written back into the
 * header or a table entry. Positions count from the start of the record, so the order of the
 * appends fixes the layout. The record's length is taken after the thumbnail, and the main
 * picture, legend and locator follow it. Legend overlays are filled in last, when the legend's
 * position is known.
 */
#include "authoring/media/GrfWriter.h"

#include <cstring>
#include <stdexcept>

namespace ov::authoring {
namespace {

constexpr size_t kHeader = 428;

// Stores the low byte first: 0x01020304 becomes 04 03 02 01. It overwrites bytes that must already
// exist and does not grow the vector.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Takes an int so that it serves both counts and signed coordinates; -1 is stored as FF FF.
void Put16(std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(static_cast<unsigned>(v) >> 8);
}

uint32_t Here(const std::vector<uint8_t>& b) {
    return static_cast<uint32_t>(b.size());
}

// Returns a position, not a pointer, because later appends may move the vector's memory. A NUL
// inside the text would look like its end.
uint32_t AppendText(std::vector<uint8_t>& b, const std::string& text) {
    if (text.find('\0') != std::string::npos)
        throw std::invalid_argument("a record text holds a NUL byte");
    const uint32_t at = Here(b);
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return at;
}

void AppendBytes(std::vector<uint8_t>& b, const std::vector<uint8_t>& bytes) {
    b.insert(b.end(), bytes.begin(), bytes.end());
}

} // namespace

GrfImage WriteGrfRecord(const GrfSource& s) {
    // The header has fixed room: 20 entries of 10 bytes from 74 end at 274, where the list table
    // starts, and 10 lists of 10 bytes end at 374, where the next field starts.
    if (s.texts.size() > 20)
        throw std::invalid_argument("more than 20 texts");
    if (s.lists.size() > 10)
        throw std::invalid_argument("more than 10 lists");
    if (s.hotSpots.size() > 0x7FFF || s.overlays.size() > 0x7FFF)
        throw std::invalid_argument("too many hot spots or overlay items");
    std::vector<uint8_t> b(kHeader, 0);
    b[0] = 'G';
    b[1] = 'R';
    Put32(b, 20, s.rin);
    Put32(b, 24, s.referenceRin);
    Put32(b, 36, AppendText(b, s.title));
    // An empty text leaves position and length at the header's zeros. The stored length does not
    // count the closing NUL.
    auto sized = [&](size_t offsetAt, size_t lengthAt, const std::string& text) {
        if (text.empty())
            return;
        Put32(b, offsetAt, AppendText(b, text));
        Put32(b, lengthAt, static_cast<uint32_t>(text.size()));
    };
    sized(64, 68, s.caption);
    sized(374, 378, s.altCaption);
    sized(382, 386, s.note);
    Put16(b, 72, static_cast<int>(s.texts.size()));
    for (size_t i = 0; i < s.texts.size(); ++i) {
        Put32(b, 74 + i * 10, s.texts[i].key);
        Put32(b, 74 + i * 10 + 4, AppendText(b, s.texts[i].text));
    }
    Put32(b, 44, Here(b));
    Put16(b, 52, static_cast<int>(s.hotSpots.size()));
    for (const GrfHotSpotSource& h : s.hotSpots) {
        const size_t at = b.size();
        // An entry takes 16 bytes; 12 and 13 are not set and stay zero.
        b.resize(at + 16, 0);
        Put16(b, at, h.top);
        Put16(b, at + 2, h.left);
        Put16(b, at + 4, h.bottom);
        Put16(b, at + 6, h.right);
        Put32(b, at + 8, h.target);
        Put16(b, at + 14, h.kind);
    }
    for (size_t n = 0; n < s.lists.size(); ++n) {
        Put32(b, 274 + n * 10, Here(b));
        Put16(b, 274 + n * 10 + 8, static_cast<int>(s.lists[n].size()));
        // Elements vary in size: the title, its NUL, then four bytes of rin with no alignment.
        // "Ape" takes 3 + 1 + 4 = 8 bytes.
        for (const GrfListElement& e : s.lists[n]) {
            AppendText(b, e.title);
            const size_t at = b.size();
            b.resize(at + 4, 0);
            Put32(b, at, e.rin);
        }
    }
    // Kept for the last loop, which returns to these entries to set the legend positions.
    const size_t overlayTable = b.size();
    Put32(b, 54, Here(b));
    Put16(b, 62, static_cast<int>(s.overlays.size()));
    for (const GrfOverlaySource& o : s.overlays) {
        // The kind has 16 bytes at 48 to 63, so 15 characters leave one zero byte as its end
        // before the position field at 64.
        if (o.kind.size() >= 16)
            throw std::invalid_argument("an overlay kind is longer than 15 characters");
        const size_t at = b.size();
        b.resize(at + 72, 0);
        Put32(b, at + 2, o.value);
        std::memcpy(&b[at + 48], o.kind.data(), o.kind.size());
        Put32(b, at + 68, o.present);
    }
    Put32(b, 390, s.linkedMedia);
    b[418] = static_cast<uint8_t>(s.permission);
    if (!s.listPicture.empty()) {
        Put32(b, 420, Here(b));
        Put32(b, 424, static_cast<uint32_t>(s.listPicture.size()));
        AppendBytes(b, s.listPicture);
    }
    const size_t thumbnailAt = b.size();
    Put32(b, 402, Here(b));
    AppendBytes(b, s.thumbnail);
    // The reader keeps three bytes of the thumbnail in memory, even of none.
    if (b.size() < thumbnailAt + 3)
        b.resize(thumbnailAt + 3, 0);
    // The main picture starts where the record ends, so this position equals recordLength.
    Put32(b, 410, Here(b));
    GrfImage image;
    image.recordLength = b.size();
    AppendBytes(b, s.picture);
    const uint32_t legendAt = Here(b);
    AppendBytes(b, s.legend);
    if (!s.locator.empty()) {
        Put32(b, 394, Here(b));
        AppendBytes(b, s.locator);
    }
    // Entries of other kinds keep zero at 64. A legend takes the caller's offset when it is not
    // negative, otherwise the position of the legend picture appended above.
    for (size_t i = 0; i < s.overlays.size(); ++i) {
        const GrfOverlaySource& o = s.overlays[i];
        if (o.kind == "LEGEND")
            Put32(b, overlayTable + i * 72 + 64,
                  o.legendOffset < 0 ? legendAt : static_cast<uint32_t>(o.legendOffset));
    }
    image.bytes = std::move(b);
    return image;
}

} // namespace ov::authoring
