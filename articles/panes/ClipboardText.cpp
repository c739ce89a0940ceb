/*
 * Copies text into a global block and hands it to the clipboard, freeing the block itself when the
 * handover fails.
 */
#include "articles/panes/ClipboardText.h"

#include <cstring>

BOOL PutTextOnClipboard(HWND hOwner, const char* pText, size_t nLength) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, nLength + 1);
    if (!block)
        return FALSE;
    if (void* p = ::GlobalLock(block)) {
        std::memcpy(p, pText, nLength);
        // CF_TEXT ends at a zero byte, hence the extra byte allocated above.
        static_cast<char*>(p)[nLength] = 0;
        ::GlobalUnlock(block);
    }
    if (!::OpenClipboard(hOwner)) {
        ::GlobalFree(block);
        return FALSE;
    }
    ::EmptyClipboard();
    const BOOL taken = ::SetClipboardData(CF_TEXT, block) != nullptr;
    if (!taken)
        ::GlobalFree(block);
    ::CloseClipboard();
    return taken;
}
