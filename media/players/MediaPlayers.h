#pragma once
// What the media display window makes its movie and bubble-view children
// with. Kinds this maker does not play go to the next maker, when there is
// one; else the reader is told that this edition cannot show them.
#include "media/display/MediaItemWindow.h"

class CMediaPlayers : public IMediaItemMaker {
public:
    explicit CMediaPlayers(IMediaItemMaker* pNext = nullptr) : m_pNext(pNext) {}
    IMediaItemWindow* MakeItemWindow(DWORD dwMediaType, CGrfDocument& doc, CWnd* pParent,
                                     const CRect& rect) override;
    void SetNext(IMediaItemMaker* pNext) { m_pNext = pNext; }

private:
    IMediaItemMaker* m_pNext;
};
