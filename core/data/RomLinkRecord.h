#pragma once
// One record of the resource link table, as the search engine hands it out.
#include "platform/base/types.h"

struct RomLinkRecord {
    INT32 nRin;
    char chDisc;       // disc-mask digit, '0' to '8'
    char chMediaType;  // media-type digit, '0' to '9'
    char chLinked;     // not '0': the item has a linked media item
    char chDiscNumber; // the disc the item is on
    DWORD dwLocation;  // low 24 bits: first 512-byte block; high 8 bits: block count
};
static_assert(sizeof(RomLinkRecord) == 12);

// The media-type digits of the items that lie in the article store (ov.dat):
// articles, pictures and maps.
inline bool RomLinkInArticleStore(const RomLinkRecord& r) {
    return r.chMediaType == '0' || r.chMediaType == '3' || r.chMediaType == '6';
}

// Whether the table belongs with an article store of storeBytes on disc
// chDisc: every run of the store's items ends within it. The writer renames
// the new store and table in an order that makes a stopped write's mixed pair
// (the one half new, the other old) break this, so a loader refuses that pair
// rather than answer from it. A count of 0 stands for 255 blocks.
inline bool RomLinksFitStore(const RomLinkRecord* pRecords, size_t nCount,
                             unsigned long long storeBytes, char chDisc = '1') {
    for (size_t i = 0; i < nCount; ++i) {
        const RomLinkRecord& r = pRecords[i];
        if (r.chDiscNumber != chDisc || !RomLinkInArticleStore(r))
            continue;
        const unsigned long long first = r.dwLocation & 0xFFFFFF;
        const unsigned long long count = (r.dwLocation >> 24) ? (r.dwLocation >> 24) : 255;
        if ((first + count) * 512 > storeBytes)
            return false;
    }
    return true;
}
