// PE/COFF headers and the three-level resource directory tree.
#include "platform/res/pe_image.h"

#include <cctype>
#include <set>

#include "platform/base/cp1252.h"

namespace pl {

namespace {

// Caps the list that Walk builds, so a crafted or damaged tree cannot grow it without end.
constexpr size_t kMaxResources = 1u << 16;

// One section's place in memory (va, vsize) and in the file (rawPtr, rawSize); the field order
// matches the brace initialiser in Run.
struct Section {
    DWORD va = 0, vsize = 0, rawSize = 0, rawPtr = 0;
};

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 0x7F would give where char is signed.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// Names are folded to upper case on both the parsing and the lookup side, so "wave" finds "WAVE".
ResKey ResKey::FromName(std::string_view text) {
    return ResKey{false, 0, Upper(text)};
}

// Follows the Windows convention: a pointer value below 65536 is itself the id, and "#131" also
// means id 131. Text such as "#", "#12a" or "#70000" is not a valid id and is kept as a name.
ResKey ResKey::FromArgument(LPCSTR arg) {
    const uintptr_t v = reinterpret_cast<uintptr_t>(arg);
    if ((v >> 16) == 0)
        return FromId(static_cast<WORD>(v));
    if (arg[0] == '#') {
        unsigned long n = 0;
        const char* p = arg + 1;
        bool digits = *p != 0;
        for (; *p; ++p) {
            // Testing n before adding the next digit stops a long number from overflowing; a last
            // digit that takes it past 0xFFFF is caught after the loop.
            if (!std::isdigit(static_cast<unsigned char>(*p)) || n > 0xFFFF) {
                digits = false;
                break;
            }
            n = n * 10 + static_cast<unsigned long>(*p - '0');
        }
        if (digits && n <= 0xFFFF)
            return FromId(static_cast<WORD>(n));
    }
    return FromName(arg);
}

// Fills a PeImage from its view. Run checks the headers, records the sections and fixes the bounds
// of the resource section, and Walk then descends the tree and appends one resource per leaf. The
// image's view must be set before construction, because m_b copies the span.
class PeParser {
public:
    PeParser(PeImage& image, std::string* error)
        : m_img(image), m_b(image.m_view), m_error(error) {}

    bool Run() {
        if (m_b.size() < 64 || m_b[0] != 'M' || m_b[1] != 'Z')
            return Fail("not an MZ executable");
        const DWORD peAt = U32(0x3C);
        // The 24 bytes are the four-byte signature and the 20-byte COFF header read just below.
        if (!Has(peAt, 24) || m_b[peAt] != 'P' || m_b[peAt + 1] != 'E' || m_b[peAt + 2] ||
            m_b[peAt + 3])
            return Fail("no PE header");
        const size_t coff = peAt + 4;
        const WORD sections = U16(coff + 2);
        const WORD optSize = U16(coff + 16);
        const size_t opt = coff + 20;
        if (!Has(opt, optSize) || optSize < 2)
            return Fail("truncated optional header");
        const WORD magic = U16(opt);
        // The data directories start 96 bytes into a 32-bit optional header and 112 into a 64-bit
        // one; their count is the DWORD just before them.
        size_t dirs;
        if (magic == 0x10B)
            dirs = opt + 96;
        else if (magic == 0x20B)
            dirs = opt + 112;
        else
            return Fail("unknown optional header");
        if (dirs + 4 > opt + optSize)
            return Fail("truncated optional header");
        const DWORD dirCount = U32(dirs - 4);
        const size_t secTable = opt + optSize;
        if (!Has(secTable, static_cast<size_t>(sections) * 40))
            return Fail("truncated section table");
        for (WORD i = 0; i < sections; ++i) {
            const size_t s = secTable + 40u * i;
            m_sections.push_back({U32(s + 12), U32(s + 8), U32(s + 16), U32(s + 20)});
        }
        // The resource directory is the third eight-byte entry, at dirs + 16. An image without one
        // is valid and simply has no resources.
        if (dirCount < 3 || dirs + 3 * 8 > opt + optSize)
            return true; // no resource directory at all
        const DWORD rsrcRva = U32(dirs + 16);
        if (rsrcRva == 0)
            return true;
        const Section* sec = SectionOf(rsrcRva);
        if (!sec)
            return Fail("resource directory outside every section");
        // Turns an address into a file offset: with va 0x1000 and rawPtr 0x200, address 0x1010
        // becomes 0x210.
        m_base = sec->rawPtr + (rsrcRva - sec->va);
        m_limit = static_cast<size_t>(sec->rawPtr) + sec->rawSize;
        if (m_limit > m_b.size())
            m_limit = m_b.size();
        if (m_base >= m_limit)
            return Fail("truncated resource section");
        return Walk(0, 0, ResKey{}, ResKey{});
    }

private:
    bool Fail(const char* why) {
        if (m_error)
            *m_error = why;
        return false;
    }
    // Subtracting from the size, rather than adding at and n, keeps a huge n from wrapping round
    // and passing.
    bool Has(size_t at, size_t n) const { return at <= m_b.size() && n <= m_b.size() - at; }
    // Neither this nor U32 checks bounds, so callers must first pass the range through Has or
    // InDir.
    WORD U16(size_t at) const { return static_cast<WORD>(m_b[at] | m_b[at + 1] << 8); }
    DWORD U32(size_t at) const {
        return static_cast<DWORD>(m_b[at]) | static_cast<DWORD>(m_b[at + 1]) << 8 |
               static_cast<DWORD>(m_b[at + 2]) << 16 | static_cast<DWORD>(m_b[at + 3]) << 24;
    }
    // The larger of the two sizes counts as the span, so a match may lie beyond the bytes stored
    // in the file; callers must still check against rawSize.
    const Section* SectionOf(DWORD rva) const {
        for (const Section& s : m_sections) {
            const DWORD span = s.vsize > s.rawSize ? s.vsize : s.rawSize;
            if (rva >= s.va && rva - s.va < span)
                return &s;
        }
        return nullptr;
    }
    // Offsets inside the directory are relative to the section's start.
    bool InDir(DWORD rel, size_t n) const {
        const size_t at = m_base + rel;
        return rel < m_limit && at >= m_base && at <= m_limit && n <= m_limit - at;
    }

    // A name is a length word followed by that many UTF-16 units, with no terminator.
    bool ReadName(DWORD rel, ResKey* out) {
        if (!InDir(rel, 2))
            return Fail("resource name outside the section");
        const WORD len = U16(m_base + rel);
        if (!InDir(rel + 2, static_cast<size_t>(len) * 2))
            return Fail("truncated resource name");
        std::string text;
        for (WORD i = 0; i < len; ++i)
            text += static_cast<char>(UnicodeToCp1252(U16(m_base + rel + 2 + 2u * i)));
        *out = ResKey::FromName(text);
        return true;
    }

    // Level 0 entries are types, level 1 names and level 2 languages. The key found at each of the
    // first two levels is passed down, so a leaf knows its full path, and recursion never goes
    // deeper than three calls.
    bool Walk(DWORD rel, int level, const ResKey& type, const ResKey& name) {
        if (!InDir(rel, 16))
            return Fail("truncated resource directory");
        // Offsets stay in the set after a directory is done, so one shared by two parents is
        // refused as well as a true loop.
        if (!m_visited.insert(rel).second)
            return Fail("resource directory loops");
        const size_t at = m_base + rel;
        // Entries keyed by name and by id are counted separately but lie in one array, so the
        // counts are added.
        const size_t entries = static_cast<size_t>(U16(at + 12)) + U16(at + 14);
        if (!InDir(rel + 16, entries * 8))
            return Fail("truncated resource directory");
        for (size_t i = 0; i < entries; ++i) {
            const size_t e = at + 16 + 8 * i;
            const DWORD nameField = U32(e);
            const DWORD target = U32(e + 4);
            ResKey key;
            // The high bit marks the rest of the field as the offset of a name; without it the low
            // word is the id.
            if (nameField & 0x80000000u) {
                if (!ReadName(nameField & 0x7FFFFFFFu, &key))
                    return false;
            } else {
                key = ResKey::FromId(static_cast<WORD>(nameField));
            }
            const bool isDir = (target & 0x80000000u) != 0;
            if (level < 2) {
                if (!isDir)
                    return Fail("resource data where a directory belongs");
                if (!Walk(target & 0x7FFFFFFFu, level + 1, level == 0 ? key : type,
                          level == 1 ? key : name))
                    return false;
                continue;
            }
            if (isDir)
                return Fail("resource directory nested too deep");
            if (!InDir(target, 16))
                return Fail("truncated resource data entry");
            // The entry itself is found by an offset within the directory, but the data it
            // describes is given by image address and needs its own section lookup.
            const DWORD dataRva = U32(m_base + target);
            const DWORD dataSize = U32(m_base + target + 4);
            const Section* s = SectionOf(dataRva);
            if (!s)
                return Fail("resource data outside every section");
            const size_t off = static_cast<size_t>(s->rawPtr) + (dataRva - s->va);
            // The data must fit both the file and the section's stored bytes. The middle test has
            // to come before the last, whose subtraction would otherwise wrap.
            if (!Has(off, dataSize) || dataRva - s->va > s->rawSize ||
                dataSize > s->rawSize - (dataRva - s->va))
                return Fail("truncated resource data");
            if (m_img.m_resources.size() >= kMaxResources)
                return Fail("too many resources");
            m_img.m_resources.push_back({type, name, static_cast<WORD>(key.id), off, dataSize});
        }
        return true;
    }

    PeImage& m_img;
    std::span<const BYTE> m_b;
    std::string* m_error;
    std::vector<Section> m_sections;
    size_t m_base = 0;
    size_t m_limit = 0;
    std::set<DWORD> m_visited;
};

// The bytes move into the image before the view is taken, so the view refers to storage that the
// image owns. A failed parse discards the partly filled image.
std::unique_ptr<PeImage> PeImage::Parse(std::vector<BYTE> bytes, std::string* error) {
    std::unique_ptr<PeImage> image(new PeImage);
    image->m_bytes = std::move(bytes);
    image->m_view = image->m_bytes;
    PeParser parser(*image, error);
    if (!parser.Run())
        return nullptr;
    return image;
}

// The image keeps only a view here, so the caller must keep the bytes alive and unchanged for as
// long as the image is used.
std::unique_ptr<PeImage> PeImage::ParseInPlace(std::span<const BYTE> bytes, std::string* error) {
    std::unique_ptr<PeImage> image(new PeImage);
    image->m_view = bytes;
    PeParser parser(*image, error);
    if (!parser.Run())
        return nullptr;
    return image;
}

// A linear search in directory order that ignores language: where a resource exists in several,
// the first one listed wins. Returns -1 when there is no match.
int PeImage::Find(const ResKey& type, const ResKey& name) const {
    for (size_t i = 0; i < m_resources.size(); ++i)
        if (m_resources[i].type == type && m_resources[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace pl
