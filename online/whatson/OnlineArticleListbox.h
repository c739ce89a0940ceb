#pragma once
// The sorted list of online articles of the Special Reports and Olden Days
// panels: a bold title line and a word-wrapped description per item, with a
// marker picture after the title of each article not downloaded yet. Item
// text: title, line feed, description; item data: the article's online RIN.
#include <vector>

#include "platform/afx/win/afxwin.h"

class COnlineArticleListbox : public CListBox {
    DECLARE_DYNAMIC(COnlineArticleListbox)
public:
    enum { kMarker = 617, kMarkerSelected = 618, kLeftMargin = 15, kRightMargin = 20 };

    int AddItem(long nRin, LPCTSTR pszTitle, LPCTSTR pszDescription);
    void ResetItems();
    BOOL IsDownloaded(long nRin) const;
    int CalcItemHeight(CDC* pDC, int nIndex);
    const std::vector<DWORD>& GetDownloaded() const { return m_adwDownloaded; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnArticleDownloaded(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void InsertDownloaded(DWORD dwRin);

    int m_nLastWidth = 0;
    int m_nFirstLineHeight = -1;
    std::vector<DWORD> m_adwDownloaded;
};
