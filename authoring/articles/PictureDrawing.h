#pragma once
// The pictures of the article corpus are drawings described in a few lines
// of text (authoring/corpus/articles/pictures/*.pic), painted here into an
// indexed picture with flat colours:
//
//   size 240 150                 width and height, first
//   colours 2                    a line drawing: at most two colours (optional)
//   fill #e8f0f8                 the whole picture
//   gradient #87b5d9 #e8f1f8 0 90   top to bottom over rows 0 to 90 (all rows without them)
//   rect 10 20 50 30 #604020     x y width height
//   ellipse 120 75 40 25 #c0c0c0 centre and radii
//   ring 120 75 40 25 3 #202020  an ellipse's outline of that width
//   polygon #305020 0,150 60,80 120,150
//   line 10 10 200 40 2 #000000  from, to, width
//
// Later lines paint over earlier ones. Lines starting with '#' are comments.
#include <string>

#include "authoring/articles/GifWriter.h"

namespace ov::authoring {

// Throws std::runtime_error naming the line on a malformed drawing.
IndexedPicture DrawPicture(const std::string& text, const std::string& name = "picture");

} // namespace ov::authoring
