/*
 * Parses plain menu templates into a tree of items. After a small header the items are read in
 * sequence, and each pop-up reads its own list by recursion before its next sibling. A failure at
 * any depth refuses the whole menu.
 */
#include "platform/res/menu_template.h"

#include "platform/base/cp1252.h"
#include "platform/res/module_table.h"
#include "platform/res/resource.h"
#include "platform/res/src/word_reader.h"

namespace pl::res {

namespace {

// Bounds the recursion, so nested pop-ups in bad data cannot exhaust the stack; the top level is
// depth 0.
constexpr int kMaxDepth = 16;
constexpr WORD MF_POPUP = 0x10;
constexpr WORD MF_END = 0x80;

struct Reader : WordReader {
    bool Items(std::vector<MenuTemplateItem>* out, int depth) {
        if (depth > kMaxDepth)
            return false;
        for (;;) {
            MenuTemplateItem item;
            WORD flags;
            if (!Word(&flags))
                return false;
            // Pop-ups store no id word, so theirs stays 0; reading one would swallow the start of
            // the text.
            if (!(flags & MF_POPUP) && !Word(&item.id))
                return false;
            if (!Text(&item.text))
                return false;
            item.flags = static_cast<WORD>(flags & ~MF_END);
            // The end mark inside the nested list closes only that list. This level goes on until
            // its own item has the mark, which is why the local flags are tested, not the stripped
            // copy.
            if ((flags & MF_POPUP) && !Items(&item.items, depth + 1))
                return false;
            out->push_back(std::move(item));
            if (flags & MF_END)
                return true;
        }
    }
};

} // namespace

std::optional<std::vector<MenuTemplateItem>> ParseMenuTemplate(std::span<const BYTE> data) {
    Reader r{data};
    WORD version, offset;
    if (!r.Word(&version) || !r.Word(&offset) || version != 0)
        return std::nullopt;
    // The offset counts from the end of the 4 header bytes: with 4, the items start at byte 8.
    r.at += offset;
    std::vector<MenuTemplateItem> items;
    if (!r.Items(&items, 0))
        return std::nullopt;
    return items;
}

std::optional<std::vector<MenuTemplateItem>> LoadMenuTemplate(HINSTANCE h, LPCSTR name) {
    const std::span<const BYTE> data = ResourceBytes(h, name, RT_MENU);
    if (data.empty())
        return std::nullopt;
    return ParseMenuTemplate(data);
}

} // namespace pl::res
