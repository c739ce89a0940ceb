/*
 * Parses dialog templates in the plain format into a header and a list of items. A reader steps
 * through the bytes once, front to back, so fields must be read in exactly their stored order; the
 * first read that fails refuses the whole template. The load function only fetches the resource's
 * bytes and passes them to the parser.
 */
#include "platform/res/dialog_template.h"

#include "platform/base/cp1252.h"
#include "platform/res/module_table.h"
#include "platform/res/resource.h"
#include "platform/res/src/word_reader.h"

namespace pl::res {

namespace {

constexpr DWORD kSetFont = 0x40; // DS_SETFONT

struct Reader : WordReader {
    // Reads a field that is a number or a text: 0xFFFF announces an ordinal in the next word, 0
    // means the field is empty, and anything else is already the first character of a text.
    bool Name(TemplateName* out) {
        WORD first;
        if (!Word(&first))
            return false;
        if (first == 0xFFFF) {
            out->isOrdinal = true;
            return Word(&out->ordinal);
        }
        if (first == 0)
            return true;
        // The first character was consumed by the test above, so it is put in by hand before the
        // rest is read.
        out->text += static_cast<char>(UnicodeToCp1252(first));
        return Text(&out->text);
    }
    // Rounds up to a multiple of 4 counted from the template's start: 29 becomes 32, and 32 stays.
    bool Align4() {
        at = (at + 3) & ~size_t(3);
        return at <= d.size();
    }
};

} // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> data) {
    Reader r{data};
    DialogTemplate t;
    WORD count;
    if (!r.Dword(&t.style) || !r.Dword(&t.exStyle) || !r.Word(&count) || !r.Short(&t.x) ||
        !r.Short(&t.y) || !r.Short(&t.cx) || !r.Short(&t.cy))
        return std::nullopt;
    // The extended format starts with version 1 and signature 0xFFFF; not ours.
    if ((t.style & 0xFFFF) == 1 && (t.style >> 16) == 0xFFFF)
        return std::nullopt;
    if (!r.Name(&t.menu) || !r.Name(&t.windowClass) || !r.Text(&t.title))
        return std::nullopt;
    // Point size and face are stored only when the style has this bit; reading them without it
    // would eat into the first item.
    if ((t.style & kSetFont) && (!r.Word(&t.pointSize) || !r.Text(&t.face)))
        return std::nullopt;
    for (WORD i = 0; i < count; ++i) {
        DialogItemTemplate it;
        WORD extra;
        if (!r.Align4() || !r.Dword(&it.style) || !r.Dword(&it.exStyle) || !r.Short(&it.x) ||
            !r.Short(&it.y) || !r.Short(&it.cx) || !r.Short(&it.cy) || !r.Word(&it.id) ||
            !r.Name(&it.windowClass) || !r.Name(&it.title) || !r.Word(&extra))
            return std::nullopt;
        // An extra of 6 means 4 bytes follow; 1 or 2 means none.
        if (extra) {
            // The size counts its own word.
            const size_t n = extra > 2 ? extra - 2u : 0;
            if (r.at + n > data.size())
                return std::nullopt;
            it.creationData.assign(data.begin() + r.at, data.begin() + r.at + n);
            r.at += n;
        }
        t.items.push_back(std::move(it));
    }
    return t;
}

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE h, LPCSTR name) {
    const std::span<const BYTE> data = ResourceBytes(h, name, RT_DIALOG);
    if (data.empty())
        return std::nullopt;
    return ParseDialogTemplate(data);
}

} // namespace pl::res
