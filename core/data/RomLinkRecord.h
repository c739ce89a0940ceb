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
