#pragma once
// Reads the article corpus: one text file per article (*.art).
//
//   rin: 100001                 head: number, edition year, date, title
//   edition: 2001
//   date: 01-04-12
//   title: Basalt
//   media: P 2000461 A column of basalt      kind letter, RIN, caption
//   related: heading Other rocks
//   related: link 100002 Granite              listed under the heading before it
//   popup: Lava flows through time            a pop-up item's title
//   section: Introduction                     body: sections of paragraphs
//   Text of a paragraph, with [[100002|links]], *bold* and _italic_ words;
//   a blank line ends a paragraph.
//   sound: 1                                  an item paragraph for media entry 1
//   thumbs: 0 2 right                         thumbnails of media 0 and 1 beside the next paragraph
//   popup-item: 0                             an item paragraph for pop-up 0
//   table: Rock densities                     a table (and its item paragraph): rows of
//   Rock | Density                            cells split at '|', the first row the headings,
//   Basalt | 3.0                              up to a line "end"
//   end
//
// Lines starting with '#' are comments.
#include <string>
#include <vector>

#include "authoring/articles/ArticleSource.h"

namespace ov::authoring {

// Throws std::runtime_error naming the file and line on a malformed article.
ArticleSource ParseCorpusArticle(const std::string& text, const std::string& name = "article");
// Every *.art file of a host folder, in RIN order.
std::vector<ArticleSource> ReadCorpus(const std::string& hostFolder);

} // namespace ov::authoring
