#pragma once
// One laid-out line of the article text pane. Every later step (drawing,
// scrolling, hit tests, selection, find) reads only the table of these.
#include "platform/base/types.h"

// What a line holds. Kinds 4 and 5 are never made.
enum TextLineKind : signed char {
    kTextLine = 0,           // text, blank and spacing lines
    kPictureLine = 1,        // one of the lines an embedded picture covers
    kThumbnailLeftLine = 2,  // text beside a thumbnail at the left
    kThumbnailRightLine = 3, // text beside a thumbnail at the right
    kSoundItemLine = 6,
    kTableItemLine = 7,
    kPopupItemLine = 8,
    // 9 and above: an item paragraph of a type the pane does not know.
};

// The widths are those of the stored table, widened where a long paragraph,
// a tall picture or a picture of more than 65,535 bytes would not fit.
struct TextLineRecord {
    short section = 0;
    short paragraph = 0;
    WORD lineInParagraph = 0;  // 0 for the paragraph's first line
    WORD linesOfParagraph = 0; // the same in all the paragraph's lines
    // Text lines: offset of the first character in the section's text;
    // picture lines: the picture's offset in the picture block; item lines:
    // the item number.
    DWORD offset = 0;
    // Characters; 0 for blank and item lines; picture lines: the picture's
    // byte length on every line of it but the last, 0 on the last.
    DWORD length = 0;
    short x = 0;  // left edge of the text in client pixels
    WORD run = 0; // the section's run that holds the first character
    DWORD runStart = 0;
    DWORD hit = 0; // the first search hit that may touch this line or a later one
    signed char kind = kTextLine;
    WORD thumbnailSlot = 0; // thumbnail lines: the slot whose window stands beside

    bool IsPicture() const { return kind == kPictureLine; }
    bool IsItem() const { return kind >= kSoundItemLine; }
    bool IsThumbnail() const { return kind == kThumbnailLeftLine || kind == kThumbnailRightLine; }
    // Neither a picture line nor an item line.
    bool IsText() const { return !IsPicture() && !IsItem(); }
};
