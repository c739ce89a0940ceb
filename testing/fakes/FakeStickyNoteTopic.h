#pragma once
// A feature window's sticky-note window as the media and atlas tests see it:
// a note book says which items have notes and notes the topics it was told
// and the times the window asked it to open the topic's note.
#include "core/data/Reference.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/Messages.h"

#include <set>
#include <string>
#include <vector>

namespace ov::testing {

struct NoteBook {
    std::set<long> noted;
    std::vector<std::string> topics;
    int opens = 0;
};

class FakeStickyNoteTopic : public IStickyNoteTopic {
public:
    explicit FakeStickyNoteTopic(NoteBook& book) : m_wnd(book), m_book(book) {}
    BOOL Create(CWnd* pOwner) override {
        return m_wnd.CreateEx(0, AfxRegisterWndClass(0), "Sticky Note", WS_CHILD, CRect(0, 0, 1, 1),
                              pOwner, 14110);
    }
    BOOL SetTopic(LPCTSTR pszTitle, const CReference* pRef) override {
        m_book.topics.push_back(pszTitle);
        return FindNoteIndex(pRef) >= 0;
    }
    int FindNoteIndex(const CReference* pRef) const override {
        return pRef && m_book.noted.count(pRef->GetRin()) ? 0 : -1;
    }
    CWnd* GetWnd() override { return &m_wnd; }

private:
    // Both requests of the note frame open the topic's note: (-1, 0).
    class Wnd : public CWnd {
    public:
        explicit Wnd(NoteBook& book) : m_book(book) {}

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if ((message == WM_STICKY_DISPLAYNOTE || message == WM_OV_STICKY_LIST_RUN) &&
                wParam == static_cast<WPARAM>(-1) && !lParam)
                ++m_book.opens;
            return CWnd::WindowProc(message, wParam, lParam);
        }
        NoteBook& m_book;
    } m_wnd;
    NoteBook& m_book;
};

} // namespace ov::testing
