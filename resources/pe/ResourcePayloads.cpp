/*
 * Turns pictures, strings, menus, dialogs and sound samples into the little-endian byte layouts
 * Windows expects. Each builder appends its fields to a byte vector in format order, so moving one
 * call shifts everything after it. Some builders return the bytes for the caller to store, while
 * the string, icon and cursor ones hand them to the PeResourceWriter under numeric types. Pixel
 * reads are unchecked, so a picture must hold width times height bytes.
 */
#include "resources/pe/ResourcePayloads.h"

#include "platform/base/cp1252.h"

namespace ovres {

namespace {

// Low byte first: 0x1234 goes out as 34 12, and bits above the low 16 are dropped.
void Add16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Add32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void AddWide(std::vector<uint8_t>& b, const std::string& text) {
    for (unsigned char c : text) {
        const char32_t cp = pl::Cp1252ToUnicode(c);
        Add16(b, static_cast<uint32_t>(cp));
    }
    Add16(b, 0);
}
// Counts from the start of b, so b must hold the structure from its first byte: 30 bytes grow to
// 32 for a = 4.
void AlignTo(std::vector<uint8_t>& b, size_t a) {
    while (b.size() % a)
        b.push_back(0);
}

// A positive height marks the rows as stored bottom first, so the callers begin with the last
// picture row.
void AddInfoHeader(std::vector<uint8_t>& b, int width, int height, int bits, uint32_t compression,
                   uint32_t imageSize, uint32_t colours) {
    Add32(b, 40);
    Add32(b, static_cast<uint32_t>(width));
    Add32(b, static_cast<uint32_t>(height));
    Add16(b, 1);
    Add16(b, static_cast<uint32_t>(bits));
    Add32(b, compression);
    Add32(b, imageSize);
    Add32(b, 2835); // 72 dpi
    Add32(b, 2835);
    Add32(b, colours);
    Add32(b, 0);
}

// Writes exactly count entries, since readers skip that many to reach the bits. A short palette is
// filled up with black and surplus colours are left out.
void AddColourTable(std::vector<uint8_t>& b, const ColourTable& colours, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Rgb c = i < colours.size() ? colours[i] : Rgb{};
        b.push_back(c.b);
        b.push_back(c.g);
        b.push_back(c.r);
        b.push_back(0);
    }
}

} // namespace

std::vector<uint8_t> EncodeRle8(const IndexedImage& image) {
    std::vector<uint8_t> out;
    for (int y = image.height - 1; y >= 0; --y) {
        int x = 0;
        while (x < image.width) {
            // A run of equal bytes goes out as an encoded run.
            int run = 1;
            while (x + run < image.width && run < 255 && image.At(x + run, y) == image.At(x, y))
                ++run;
            // A literal block can't hold fewer than three pixels, so one or two left at the row's
            // end also go as runs: 5 5 5 5 1 2 gives 4 5, 1 1, 1 2.
            if (run >= 3 || image.width - x < 3) {
                out.push_back(static_cast<uint8_t>(run));
                out.push_back(image.At(x, y));
                x += run;
                continue;
            }
            // Otherwise gather literal bytes until the next run of three.
            int lit = 0;
            // No run of three starts at x itself, so lit reaches at least 1 and the outer loop
            // moves on. The cap of 255 keeps the count in one byte.
            while (x + lit < image.width && lit < 255) {
                if (x + lit + 2 < image.width && image.At(x + lit, y) == image.At(x + lit + 1, y) &&
                    image.At(x + lit, y) == image.At(x + lit + 2, y))
                    break;
                ++lit;
            }
            // After a zero byte, counts 0, 1 and 2 mean end of line, end of bitmap and delta, so
            // short literals become runs of one.
            if (lit < 3) {
                for (int i = 0; i < lit; ++i) {
                    out.push_back(1);
                    out.push_back(image.At(x + i, y));
                }
            } else {
                out.push_back(0);
                out.push_back(static_cast<uint8_t>(lit));
                for (int i = 0; i < lit; ++i)
                    out.push_back(image.At(x + i, y));
                // Literal blocks are padded to an even length, with the pad left out of the count:
                // 1 2 3 becomes 0 3 1 2 3 0.
                if (lit & 1)
                    out.push_back(0);
            }
            x += lit;
        }
        if (y > 0) {
            out.push_back(0);
            out.push_back(0);
        }
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

std::vector<uint8_t> MakeDib8(const IndexedImage& image, const ColourTable& colours, bool rle8) {
    std::vector<uint8_t> bits;
    if (rle8) {
        bits = EncodeRle8(image);
    } else {
        // Rows are padded to four bytes, so a width of 5 gives a stride of 8; the zero fill below
        // supplies the padding.
        const int stride = (image.width + 3) & ~3;
        bits.assign(static_cast<size_t>(stride) * image.height, 0);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                bits[static_cast<size_t>(image.height - 1 - y) * stride + x] = image.At(x, y);
    }
    std::vector<uint8_t> out;
    AddInfoHeader(out, image.width, image.height, 8, rle8 ? 1 : 0,
                  static_cast<uint32_t>(bits.size()), 256);
    AddColourTable(out, colours, 256);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

std::vector<uint8_t> MakeDibRle4(const IndexedImage& image, const ColourTable& colours) {
    std::vector<uint8_t> bits;
    for (int y = image.height - 1; y >= 0; --y) {
        int x = 0;
        while (x < image.width) {
            // Encoded runs of up to 255 pixels alternating two colours; we use one colour.
            int run = 1;
            while (x + run < image.width && run < 255 && image.At(x + run, y) == image.At(x, y))
                ++run;
            // Both nibbles carry the same index, so 5 becomes 0x55 and the run keeps one colour at
            // odd and even lengths alike.
            const uint8_t c = image.At(x, y) & 0x0F;
            bits.push_back(static_cast<uint8_t>(run));
            bits.push_back(static_cast<uint8_t>(c << 4 | c));
            x += run;
        }
        bits.push_back(0);
        bits.push_back(y > 0 ? 0 : 1);
    }
    std::vector<uint8_t> out;
    AddInfoHeader(out, image.width, image.height, 4, 2, static_cast<uint32_t>(bits.size()), 16);
    AddColourTable(out, colours, 16);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

void AddStrings(PeResourceWriter& w, const std::map<uint16_t, std::string>& strings) {
    // A new block starts as 16 null pointers, which mark unused slots. The others point into the
    // caller's map, so no text is copied.
    std::map<uint16_t, std::array<const std::string*, 16>> blocks;
    for (const auto& [id, text] : strings) {
        blocks[static_cast<uint16_t>(id / 16 + 1)][id % 16] = &text;
    }
    for (const auto& [blockId, block] : blocks) {
        std::vector<uint8_t> data;
        for (const std::string* s : block) {
            // Readers find a string by counting entries, so an unused slot still needs its zero
            // length. String 129 is slot 1 of block 9.
            if (!s) {
                Add16(data, 0);
                continue;
            }
            Add16(data, static_cast<uint32_t>(s->size()));
            for (unsigned char c : *s)
                Add16(data, static_cast<uint32_t>(pl::Cp1252ToUnicode(c)));
        }
        w.Add(6, blockId, std::move(data));
    }
}

std::vector<uint8_t> MakeIconDib(const IconImage& icon, const ColourTable& colours) {
    const IndexedImage& im = icon.image;
    const int xorStride = (im.width + 3) & ~3;
    // The mask has one bit per pixel in rows padded to 32 bits, so a width of 33 takes 8 bytes.
    const int andStride = ((im.width + 31) / 32) * 4;
    std::vector<uint8_t> out;
    // The stated height covers the colour rows and the mask rows together: 64 for a 32-pixel icon.
    AddInfoHeader(out, im.width, im.height * 2, 8, 0,
                  static_cast<uint32_t>((xorStride + andStride) * im.height), 256);
    AddColourTable(out, colours, 256);
    for (int y = im.height - 1; y >= 0; --y) {
        for (int x = 0; x < xorStride; ++x) {
            // Testing x against the width first keeps the padding columns from reading the
            // transparent array.
            const bool clear =
                x < im.width && icon.transparent[static_cast<size_t>(y) * im.width + x];
            out.push_back(x < im.width && !clear ? im.At(x, y) : 0);
        }
    }
    for (int y = im.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(static_cast<size_t>(andStride), 0);
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < im.width; ++x)
            if (icon.transparent[static_cast<size_t>(y) * im.width + x])
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

void AddIconGroup(PeResourceWriter& w, uint16_t groupId, uint16_t firstImageId,
                  const std::vector<IconImage>& images, const ColourTable& colours) {
    std::vector<uint8_t> dir;
    Add16(dir, 0);
    Add16(dir, 1);
    Add16(dir, static_cast<uint32_t>(images.size()));
    uint16_t id = firstImageId;
    for (const IconImage& icon : images) {
        std::vector<uint8_t> dib = MakeIconDib(icon, colours);
        // A size of 256 wraps to 0, which the icon directory reads as 256.
        dir.push_back(static_cast<uint8_t>(icon.image.width & 0xFF));
        dir.push_back(static_cast<uint8_t>(icon.image.height & 0xFF));
        dir.push_back(0);
        dir.push_back(0);
        Add16(dir, 1);
        Add16(dir, 8);
        // The size has to be taken before the move below gives dib away.
        Add32(dir, static_cast<uint32_t>(dib.size()));
        Add16(dir, id);
        w.Add(3, id, std::move(dib));
        ++id;
    }
    w.Add(14, groupId, std::move(dir));
}

// The hotspot goes in front of the DIB as two words, so the byte count in the directory is four
// more than the DIB's own size.
void AddCursor(PeResourceWriter& w, uint16_t groupId, uint16_t imageId, const IconImage& image,
               const ColourTable& colours, uint16_t hotX, uint16_t hotY) {
    std::vector<uint8_t> data;
    Add16(data, hotX);
    Add16(data, hotY);
    std::vector<uint8_t> dib = MakeIconDib(image, colours);
    data.insert(data.end(), dib.begin(), dib.end());
    std::vector<uint8_t> dir;
    Add16(dir, 0);
    Add16(dir, 2);
    Add16(dir, 1);
    Add16(dir, static_cast<uint32_t>(image.image.width));
    Add16(dir, static_cast<uint32_t>(image.image.height * 2));
    Add16(dir, 1);
    Add16(dir, 8);
    Add32(dir, static_cast<uint32_t>(data.size()));
    Add16(dir, imageId);
    w.Add(1, imageId, std::move(data));
    w.Add(12, groupId, std::move(dir));
}

namespace {
// Works depth first: a pop-up's children directly follow its text. No item count is stored, so the
// end flag on the last item of each level closes it; a pop-up in last place gets 0x90.
void AddMenuItems(std::vector<uint8_t>& b, const std::vector<MenuItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        uint32_t flags = item.flags;
        if (!item.items.empty())
            flags |= 0x10; // MF_POPUP
        if (i + 1 == items.size())
            flags |= 0x80; // MF_END
        Add16(b, flags);
        if (item.items.empty())
            Add16(b, item.id);
        AddWide(b, item.text);
        if (!item.items.empty())
            AddMenuItems(b, item.items);
    }
}
} // namespace

std::vector<uint8_t> MakeMenuTemplate(const std::vector<MenuItem>& bar) {
    std::vector<uint8_t> b;
    Add16(b, 0);
    Add16(b, 0);
    AddMenuItems(b, bar);
    return b;
}

std::vector<uint8_t> MakeDialogTemplate(const DialogTemplate& d) {
    std::vector<uint8_t> b;
    const uint32_t dsSetFont = 0x40;
    // The font bit tells a reader whether the size and face follow the title, so this test and the
    // one below must agree.
    Add32(b, d.pointSize ? d.style | dsSetFont : d.style);
    Add32(b, d.exStyle);
    Add16(b, static_cast<uint32_t>(d.items.size()));
    Add16(b, static_cast<uint16_t>(d.x));
    Add16(b, static_cast<uint16_t>(d.y));
    Add16(b, static_cast<uint16_t>(d.cx));
    Add16(b, static_cast<uint16_t>(d.cy));
    Add16(b, 0); // no menu
    Add16(b, 0); // default class
    AddWide(b, d.title);
    if (d.pointSize) {
        Add16(b, d.pointSize);
        AddWide(b, d.face);
    }
    for (const DialogItem& it : d.items) {
        // Each item header must start on a 4-byte boundary, but the texts before it can end on any
        // even offset.
        AlignTo(b, 4);
        Add32(b, it.style);
        Add32(b, it.exStyle);
        Add16(b, static_cast<uint16_t>(it.x));
        Add16(b, static_cast<uint16_t>(it.y));
        Add16(b, static_cast<uint16_t>(it.cx));
        Add16(b, static_cast<uint16_t>(it.cy));
        Add16(b, it.id);
        if (it.classAtom) {
            Add16(b, 0xFFFF);
            Add16(b, it.classAtom);
        } else {
            AddWide(b, it.className);
        }
        AddWide(b, it.text);
        Add16(b, 0); // no creation data
    }
    return b;
}

std::vector<uint8_t> MakeWave(const std::vector<int16_t>& samples, uint32_t rate) {
    std::vector<uint8_t> b;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 bytes of the file: three samples give 6 data bytes, 42
    // here and 50 in all.
    Add32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Add32(b, 16);
    Add16(b, 1); // PCM
    Add16(b, 1);
    Add32(b, rate);
    Add32(b, rate * 2);
    Add16(b, 2);
    Add16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Add32(b, dataBytes);
    for (int16_t s : samples)
        Add16(b, static_cast<uint16_t>(s));
    return b;
}

} // namespace ovres
