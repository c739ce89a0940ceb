#pragma once
// Real English text for the keyword engine: the installed manual pages, their
// formatting requests and escapes taken out, read as paragraphs.
#include <string>
#include <vector>

#include "authoring/keyword/KeywordDocument.h"

namespace ov::authoring {

// The paragraphs of one page's source, in order; none for a page that only
// names another (".so").
std::vector<std::string> ManPageParagraphs(const std::string& source);

// Documents numbered 1..count of `perDocument` paragraphs each, taken in turn
// from the gzipped pages of the sections man1..man8 under `root` (in name
// order, so the same packages give the same corpus). Fewer documents when the
// pages run out; an error when there are no pages at all.
bool ReadManPageCorpus(const std::string& root, int count, int perDocument,
                       std::vector<KeywordDocument>& docs, std::string* error);

} // namespace ov::authoring
