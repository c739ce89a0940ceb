/*
 * Builds a 32-bit PE DLL in memory whose single section, .rsrc, holds the added resources. Add
 * files the data in a sorted tree of type, name and language. Build walks that tree once to fix
 * all offsets and again to write the bytes. The two walks must visit the entries in the same
 * order, because tables and data are matched by position alone. WriteFile builds the image afresh
 * and saves it.
 */
#include "resources/pe/PeResourceWriter.h"

#include <cctype>
#include <cstdio>

namespace ovres {

namespace {

// Offsets in the section count from its start. The loader sees that start at 0x1000 and the file
// has it at 0x200, so kSectionRva is added for addresses and kFileAlign for positions in the
// output.
constexpr uint32_t kSectionRva = 0x1000;
constexpr uint32_t kFileAlign = 0x200;
constexpr uint32_t kSectionAlign = 0x1000;
constexpr uint32_t kHeaderOffset = 0x80;

// With a = 0x200, 0x201 becomes 0x400, while an exact multiple stays as it is.
uint32_t AlignUp(uint32_t v, uint32_t a) {
    return (v + a - 1) / a * a;
}

// Writes low byte first, as PE fields are stored. The position is not checked, so the buffer must
// already have its full size.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

struct Dir {
    size_t offset = 0;
};

} // namespace

// Names are kept in upper case, the form in which Windows stores and looks up resource names. The
// cast is needed because toupper is undefined for negative char values.
ResName::ResName(const char* text) {
    std::string upper;
    for (const char* p = text; *p; ++p)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    name = upper;
}

// This order becomes the order of the entries in the file, where a reader may search by halving,
// so changing it can make resources impossible to find.
bool ResName::operator<(const ResName& other) const {
    // Named entries come before numbered ones in a resource directory.
    if (IsName() != other.IsName())
        return IsName();
    if (IsName())
        return name < other.name;
    return id < other.id;
}

// Adding the same type, name and language again replaces the earlier data.
void PeResourceWriter::Add(const ResName& type, const ResName& name, std::vector<uint8_t> data,
                           uint16_t language) {
    m_tree[type][name][language] = std::move(data);
}

size_t PeResourceWriter::Count() const {
    size_t n = 0;
    for (const auto& [type, names] : m_tree)
        for (const auto& [name, langs] : names)
            n += langs.size();
    return n;
}

std::vector<uint8_t> PeResourceWriter::Build() const {
    // Section layout: every directory table, then the name strings, then the
    // data entries, then the data itself.
    auto dirSize = [](size_t entries) { return static_cast<uint32_t>(16 + 8 * entries); };
    // A table takes 16 bytes and 8 for each entry. One resource alone needs three tables of one
    // entry, 72 bytes in all.
    uint32_t dirBytes = dirSize(m_tree.size());
    for (const auto& [type, names] : m_tree) {
        dirBytes += dirSize(names.size());
        for (const auto& [name, langs] : names)
            dirBytes += dirSize(langs.size());
    }
    std::map<std::string, uint32_t> stringAt;
    uint32_t cursor = dirBytes;
    auto addString = [&](const ResName& n) {
        // A name used more than once is stored once. It takes a two-byte length and two bytes a
        // character, so MENU needs 10 bytes.
        if (n.IsName() && !stringAt.count(n.name)) {
            stringAt[n.name] = cursor;
            cursor += static_cast<uint32_t>(2 + 2 * n.name.size());
        }
    };
    for (const auto& [type, names] : m_tree) {
        addString(type);
        for (const auto& [name, langs] : names)
            addString(name);
    }
    cursor = AlignUp(cursor, 4);
    const uint32_t entriesAt = cursor;
    const size_t count = Count();
    cursor += static_cast<uint32_t>(16 * count);
    std::vector<uint32_t> dataAt;
    for (const auto& [type, names] : m_tree)
        for (const auto& [name, langs] : names)
            for (const auto& [lang, data] : langs) {
                // The start of each block is rounded up to 8 and recorded. The index in dataAt is
                // the leaf number that the writing pass counts up again.
                cursor = AlignUp(cursor, 8);
                dataAt.push_back(cursor);
                cursor += static_cast<uint32_t>(data.size());
            }
    const uint32_t sectionSize = cursor;
    const uint32_t rawSize = AlignUp(sectionSize, kFileAlign);

    // The headers end at 0x80 + 24 + 0xE0 + 40 = 0x1A0, so they fit in the first 0x200 bytes.
    // Fields not written below stay zero.
    std::vector<uint8_t> out(kFileAlign + rawSize, 0);
    // DOS header: only the signature and the pointer to the PE header matter.
    out[0] = 'M';
    out[1] = 'Z';
    Put32(out, 0x3C, kHeaderOffset);
    size_t p = kHeaderOffset;
    out[p] = 'P';
    out[p + 1] = 'E';
    p += 4;
    Put16(out, p + 0, 0x014C);  // i386
    Put16(out, p + 2, 1);       // one section
    // This is 96 bytes of fields and 16 data directories of 8 bytes; the section header starts
    // right after it.
    Put16(out, p + 16, 0xE0);   // optional header size
    Put16(out, p + 18, 0x2102); // executable image, 32-bit, DLL
    p += 20;
    const size_t opt = p;
    Put16(out, opt + 0, 0x10B);
    out[opt + 2] = 6;
    Put32(out, opt + 8, rawSize);
    Put32(out, opt + 20, kSectionRva);
    Put32(out, opt + 24, kSectionRva);
    Put32(out, opt + 28, 0x10000000);
    Put32(out, opt + 32, kSectionAlign);
    Put32(out, opt + 36, kFileAlign);
    Put16(out, opt + 40, 4);
    Put16(out, opt + 48, 4);
    // The image size in memory is rounded up to whole section units: a section of 0x1234 bytes
    // gives 0x1000 + 0x2000 = 0x3000. An empty section still counts as one unit.
    Put32(out, opt + 56, kSectionRva + AlignUp(sectionSize ? sectionSize : 1, kSectionAlign));
    Put32(out, opt + 60, kFileAlign);
    Put16(out, opt + 68, 2);
    Put32(out, opt + 72, 0x100000);
    Put32(out, opt + 76, 0x1000);
    Put32(out, opt + 80, 0x100000);
    Put32(out, opt + 84, 0x1000);
    Put32(out, opt + 92, 16);
    Put32(out, opt + 96 + 2 * 8, kSectionRva); // the resource directory
    Put32(out, opt + 96 + 2 * 8 + 4, sectionSize);
    const size_t sec = opt + 0xE0;
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        out[sec + i] = static_cast<uint8_t>(name[i]);
    Put32(out, sec + 8, sectionSize);
    Put32(out, sec + 12, kSectionRva);
    Put32(out, sec + 16, rawSize);
    Put32(out, sec + 20, kFileAlign);
    Put32(out, sec + 36, 0x40000040); // initialised data, readable

    const size_t base = kFileAlign;
    auto writeDir = [&](size_t at, size_t named, size_t numbered) {
        Put16(out, base + at + 12, static_cast<uint32_t>(named));
        Put16(out, base + at + 14, static_cast<uint32_t>(numbered));
    };
    auto entryName = [&](const ResName& n) {
        // The high bit marks the rest as the offset of a name string; without it the value is the
        // number itself.
        return n.IsName() ? (0x80000000u | stringAt.at(n.name)) : n.id;
    };
    auto countNamed = [](const auto& m) {
        size_t n = 0;
        for (const auto& kv : m)
            if constexpr (std::is_same_v<std::decay_t<decltype(kv.first)>, ResName>)
                n += kv.first.IsName() ? 1 : 0;
        return n;
    };

    // Hands out table offsets in walking order, starting after the root table. The sizes added
    // here must match those summed in dirBytes, or the tables would run into the strings.
    uint32_t next = dirSize(m_tree.size());
    writeDir(0, countNamed(m_tree), m_tree.size() - countNamed(m_tree));
    size_t typeIndex = 0;
    size_t leaf = 0;
    for (const auto& [type, names] : m_tree) {
        const uint32_t typeDir = next;
        next += dirSize(names.size());
        Put32(out, base + 16 + 8 * typeIndex, entryName(type));
        // Here the high bit says that the offset leads to another table.
        Put32(out, base + 16 + 8 * typeIndex + 4, 0x80000000u | typeDir);
        writeDir(typeDir, countNamed(names), names.size() - countNamed(names));
        size_t nameIndex = 0;
        for (const auto& [nm, langs] : names) {
            const uint32_t nameDir = next;
            next += dirSize(langs.size());
            Put32(out, base + typeDir + 16 + 8 * nameIndex, entryName(nm));
            Put32(out, base + typeDir + 16 + 8 * nameIndex + 4, 0x80000000u | nameDir);
            writeDir(nameDir, 0, langs.size());
            size_t langIndex = 0;
            for (const auto& [lang, data] : langs) {
                const uint32_t entry = entriesAt + static_cast<uint32_t>(16 * leaf);
                Put32(out, base + nameDir + 16 + 8 * langIndex, lang);
                // Without the high bit the offset leads to a data entry, which ends the descent.
                Put32(out, base + nameDir + 16 + 8 * langIndex + 4, entry);
                // A data entry holds an address relative to the image, unlike the offsets in the
                // tables, so the section's address is added.
                Put32(out, base + entry, kSectionRva + dataAt[leaf]);
                Put32(out, base + entry + 4, static_cast<uint32_t>(data.size()));
                std::copy(data.begin(), data.end(), out.begin() + base + dataAt[leaf]);
                ++leaf;
                ++langIndex;
            }
            ++nameIndex;
        }
        ++typeIndex;
    }
    // Strings carry their length in characters and no terminator. Each byte is widened to 16 bits
    // by itself.
    for (const auto& [text, at] : stringAt) {
        Put16(out, base + at, static_cast<uint32_t>(text.size()));
        for (size_t i = 0; i < text.size(); ++i)
            Put16(out, base + at + 2 + 2 * i, static_cast<unsigned char>(text[i]));
    }
    return out;
}

bool PeResourceWriter::WriteFile(const std::string& hostPath) const {
    const std::vector<uint8_t> bytes = Build();
    FILE* f = std::fopen(hostPath.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the condition so that it also runs after a short write; its result
    // catches an error in flushing the last bytes.
    return std::fclose(f) == 0 && ok;
}

} // namespace ovres
