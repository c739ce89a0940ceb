#pragma once
// Reads the article corpus: one text file per article (*.art).
//
//   rin: 100001                 head: number, edition year, date, title
//   edition: 2001
//   date: 01-04-12
//   title: Basalt
//   category: 2                 the subject category (0 none, 1..8; default 1)
//   media: P 2000461 A column of basalt      kind letter, RIN, caption
//   related: heading Other rocks
//   related: link 100002 Granite              listed under the heading before it
//   popup: Lava flows through time            a pop-up item's title
//   section: Introduction                     body: sections of paragraphs ("section:   Sub"
//                                             with two more blanks is a sub-heading)
//   Text of a paragraph, with [[100002|links]], *bold* and _italic_ words;
//   a blank line ends a paragraph.
//   sound: 1                                  an item paragraph for media entry 1
//   thumbs: 0 2 right                         thumbnails of media 0 and 1 beside the next paragraph
//   picture: columns link 2000461             a picture paragraph: pictures/columns.pic, drawn
//                                             (PictureDrawing.h); "link" makes it the lead picture
//   paragraph: centred mono indent 2 4 nospace  the next paragraph's layout: centred, monospaced,
//                                             indented (first line, other lines, in spaces), no
//                                             blank line after it; "hidden" hides it
//   Within text: {{x² ≤ π}} a formula in the math face (UTF-8 signs of its encoding),
//   {^raised} and {_lowered} text; the rest of the text is UTF-8 and is stored in Windows-1252.
//   popup-item: 0                             an item paragraph for pop-up 0
//   table: Rock densities                     a table (and its item paragraph): rows of
//   Rock | Density                            cells split at '|', the first row the headings,
//   Basalt | 3.0                              up to a line "end"; a cell "[[100002]] Granite"
//   note: Measured at 20 C                    links, and "note:" lines are the footnotes
//   end
//
// Lines starting with '#' are comments.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "authoring/articles/ArticleSource.h"

namespace ov::authoring {

// The GIF bytes of a named picture of the corpus.
using PictureLoader = std::function<std::vector<uint8_t>(const std::string& name)>;

// Throws std::runtime_error naming the file and line on a malformed article
// (or on a picture when no loader is given).
ArticleSource ParseCorpusArticle(const std::string& text, const std::string& name = "article",
                                 const PictureLoader& pictures = {});
// The pictures of a corpus folder: hostFolder/pictures/<name>.pic, drawn and
// written as GIF.
PictureLoader CorpusPictures(const std::string& hostFolder);
// Every *.art file of a host folder, in RIN order, with its pictures.
std::vector<ArticleSource> ReadCorpus(const std::string& hostFolder);

} // namespace ov::authoring
