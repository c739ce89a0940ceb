#pragma once
// One occurrence of a link in the article's text, and what it opens.
#include "platform/base/types.h"

enum TextLinkKind : WORD {
    kArticleLink = 0,
    kTimelineLink = 1, // a target that begins with "es:"
};

struct TextLinkAnchor {
    long section = 0;
    long start = 0;
    long length = 0;
    WORD targetIndex = 0; // the link text in the record's link texts
    WORD kind = kArticleLink;
    long targetRin = 0; // article links: the number the target text names
};
