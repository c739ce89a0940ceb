// The sample article: small, and using every record feature of its edition.
#include "authoring/articles/SampleArticle.h"

namespace ov::authoring {

// One article that uses every feature the edition has.
ArticleSource SampleArticle(int year) {
    ArticleSource a;
    a.rin = 100001;
    a.year = year;
    a.date = "97-06-30";
    a.title = "Basalt";
    SectionSource intro;
    intro.title = "Introduction";
    ParagraphSource p0;
    p0.text = "Basalt is a dark volcanic rock.";
    // A styled run is length << 5 | style << 1 | 1, a plain one length << 1. "Basalt" gives 6
    // characters in style 2 (197), and the other 25 of the 31 make a plain run (50), so the two
    // cover the text exactly.
    p0.runs = {static_cast<uint16_t>((6 << 5) | (2 << 1) | 1),
               static_cast<uint16_t>((p0.text.size() - 6) << 1)};
    ParagraphSource picture;
    picture.type = 3;
    // The same number as the first media entry below, in both branches; change them together.
    picture.linkNumber = 2000461;
    picture.linkedPicture = true;
    ParagraphSource p2;
    p2.text = "It cools quickly from lava.";
    p2.centred = true;
    p2.indented = true;
    intro.paragraphs = {p0, picture, p2};
    intro.indents = {{2, 2, 4, 2}};
    intro.skipped = {1, 2, 3};
    SectionSource uses;
    uses.title = "Uses";
    ParagraphSource thumbs;
    thumbs.type = 2;
    thumbs.itemIndex = 1;
    thumbs.thumbnailCount = 2;
    thumbs.text = "Road stone and tiles.";
    ParagraphSource sound;
    sound.type = year < 1998 ? 0 : 4;
    sound.itemIndex = 0;
    sound.text = "Hear a lava flow.";
    sound.monospaced = true;
    sound.noSpacingAfter = true;
    uses.paragraphs = {thumbs, sound};
    a.sections = {intro, uses};
    // The data bytes are arbitrary: a block from WriteTableBlock has at least its 40-byte header.
    a.tables = {{"Rock densities", 7, 2, {1, 2, 3, 4}}, {"Basalt regions", 9, 3, {5, 6}}};
    if (year < 1998) {
        // Zero entries stand between the real ones and have no caption: four entries, two
        // captions.
        a.media = {{2000461, 'P', 1}, {0, 0, 0}, {6000001, 'S', 2}, {0, 0, 0}};
        a.mediaCaptions = {"A basalt column", "Lava sound"};
        a.remainingStrings = {"PICTURE2000461", "unused"};
    } else {
        a.media = {{2000461, 'P', 1}, {6000001, 'S', 2}, {4020019, 'V', 2}};
        a.mediaCaptions = {"A basalt column", "Lava sound", "An eruption"};
        a.popupTitles = {"Timeline of the rock", "Map of flows"};
    }
    // The first target is linked from two places. The bits above the low byte hold the text
    // offset, so 0xA00 is offset 10 and 0x1401 offset 20.
    a.links = {{"ov://100002", {0x00000A00, 0x00001401}}, {"ov://100003(T)", {0x00000300}}};
    a.related = {{0, 1, "Other rocks", ""},
                 {1, 0, "Granite", "ov://100002"},
                 {1, 0, "Obsidian", "ov://100003"}};
    // Must run before the assignments below, since indexes 200 and 201 lie inside the cleared
    // range.
    for (int i = 0; i < 220; ++i)
        a.idMap[i] = 0;
    a.idMap[0] = 11;
    a.idMap[1] = 200; // an identifier above 127
    a.idMap[200] = 7;
    a.idMap[201] = 9;
    // Only the GIF signature and two zero bytes, not an image that a decoder could draw.
    a.pictureBlock = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    a.spareEntries = 2;
    return a;
}

} // namespace ov::authoring
