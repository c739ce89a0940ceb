/*
 * Hands out thumbnails that are bare grey child windows and looks up first lines in the test's
 * table, giving an empty string for an article not listed.
 */
#include "testing/fakes/FakeThumbnailFactory.h"

#include "core/data/Reference.h"

namespace ov::testing {
namespace {

class FakeThumbnail : public IInTextThumbnail {
public:
    explicit FakeThumbnail(SIZE size) : m_size(size) {}
    BOOL CreateAt(CWnd* pParent, int x, int y) override {
        LPCTSTR cls =
            AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
        return m_wnd.Create(cls, "Thumbnail", WS_CHILD | WS_VISIBLE,
                            CRect(x, y, x + m_size.cx, y + m_size.cy), pParent, 0);
    }
    CWnd* GetWnd() override { return &m_wnd; }
    void MoveTo(int left, int top, int right, int bottom) override {
        // The caller gives edges, but MoveWindow wants a width and height: left 10 and right 150
        // make 140.
        m_wnd.MoveWindow(left, top, right - left, bottom - top, TRUE);
    }

private:
    SIZE m_size;
    CWnd m_wnd;
};

} // namespace

IInTextThumbnail* FakeThumbnailFactory::CreateThumbnail(CReference* pRef) {
    // Noted before refuse is looked at, so refused requests count too; a null reference is noted
    // as 0.
    made.push_back(pRef ? pRef->GetRin() : 0);
    return refuse ? nullptr : new FakeThumbnail(size);
}

void FakeThumbnailFactory::GetFirstLine(long nRin, CString& strOut) {
    auto it = firstLines.find(nRin);
    strOut = it == firstLines.end() ? "" : it->second.c_str();
}

} // namespace ov::testing
