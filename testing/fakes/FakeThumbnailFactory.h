#pragma once
// The thumbnail factory for tests of the article panes: thumbnails are plain
// child windows of a fixed size (140 by 105 unless told otherwise), painted
// in one grey, and the first lines of articles come from a table the test fills.
#include <map>
#include <string>
#include <vector>

#include "articles/textpane/TextPaneNeighbours.h"

namespace ov::testing {

class FakeThumbnailFactory : public IThumbnailFactory {
public:
    IInTextThumbnail* CreateThumbnail(CReference* pRef) override;
    void GetFirstLine(long nRin, CString& strOut) override;

    SIZE size{140, 105};
    std::vector<long> made; // the RINs of the thumbnails asked for
    std::map<long, std::string> firstLines;
    bool refuse = false; // makes no thumbnails
};

} // namespace ov::testing
