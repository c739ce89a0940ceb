#pragma once
// A small article that uses every record feature of an edition; tests and the
// fuzzers' seeds start from it.
#include "authoring/articles/ArticleSource.h"

namespace ov::authoring {

ArticleSource SampleArticle(int year);

} // namespace ov::authoring
