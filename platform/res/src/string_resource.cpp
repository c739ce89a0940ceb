// LoadString: string tables hold sixteen counted UTF-16 strings per block.
#include <optional>
#include <string>

#include "platform/base/cp1252.h"
#include "platform/res/module_table.h"
#include "platform/res/resource.h"
#include "platform/res/string_table.h"

namespace pl::res {

// Blocks are numbered from 1, so id 363 is in block 363 / 16 + 1 = 23, at slot 363 % 16 = 11.
// Strings vary in length, so the earlier slots must be stepped over one by one.
std::optional<std::string> LoadStringText(HINSTANCE h, UINT id) {
    const std::span<const BYTE> block = ResourceBytes(h, MAKEINTRESOURCE(id / 16 + 1), RT_STRING);
    if (block.empty())
        return std::nullopt;
    size_t at = 0;
    for (UINT i = 0; i < 16; ++i) {
        if (at + 2 > block.size())
            return std::nullopt;
        const size_t len = block[at] | block[at + 1] << 8;
        at += 2;
        if (len * 2 > block.size() - at)
            return std::nullopt;
        if (i == id % 16) {
            // Unused slots are stored with length zero, so an empty string cannot be told from a
            // missing one.
            if (len == 0)
                return std::nullopt;
            std::string out;
            for (size_t k = 0; k < len; ++k)
                out += static_cast<char>(UnicodeToCp1252(
                    static_cast<char32_t>(block[at + 2 * k] | block[at + 2 * k + 1] << 8)));
            return out;
        }
        at += len * 2;
    }
    return std::nullopt;
}

} // namespace pl::res

// Returns the characters copied, without the terminator: a 5-byte buffer receives "Orva" from
// "Orvalen 2001" and the result is 4. A missing string leaves the buffer empty and sets the last
// error.
int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax <= 0)
        return 0;
    const auto text = pl::res::LoadStringText(hInstance, uID);
    if (!text) {
        lpBuffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const size_t n = text->size() < static_cast<size_t>(cchBufferMax - 1)
                         ? text->size()
                         : static_cast<size_t>(cchBufferMax - 1);
    text->copy(lpBuffer, n);
    lpBuffer[n] = 0;
    return static_cast<int>(n);
}
