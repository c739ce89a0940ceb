#pragma once
// Writes an article record, uncompressed, in the layout of its edition.
#include <cstdint>
#include <vector>

#include "authoring/articles/ArticleSource.h"

namespace ov::authoring {

std::vector<uint8_t> WriteArticleRecord(const ArticleSource& article);

} // namespace ov::authoring
