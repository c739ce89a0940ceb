#pragma once
// The "PRINT" window the article asks what to print with: nine check items
// and the CANCEL and PRINT picture buttons. The caller says which of the five
// optional items can be chosen and gets the choice back as a bit mask (0 and
// IDCANCEL both mean that nothing was chosen).
#include "ui/controls/DibButton.h"
#include "ui/controls/RadioButton.h"
#include "ui/windows/GenericTabWinDialog.h"

class CPrintSelectionWnd : public CGenericTabWinDialog {
public:
    enum { kItemCount = 9, kWidth = 260, kHeight = 290, IDC_CANCEL = 111, IDC_PRINT = 112 };
    // The result bits of the items.
    enum : DWORD {
        kEntireArticle = 0x200,
        kCurrentSection = 0x100,
        kCurrentPage = 0x80,
        kSelectedParagraphs = 0x40,
        kArticleOutline = 0x20,
        kRelatedCdRom = 0x10,
        kSearchResults = 0x8,
        kRelatedOnline = 0x4,
        kDictionary = 0x1,
    };

    CPrintSelectionWnd();
    ~CPrintSelectionWnd() override;

    // The mask of the checked items; at most one of the first four.
    DWORD GetPrintFlags() const;
    static void GetBitmapRect(UINT nBitmapID, CRect& rect);
    BOOL OnInitDialog() override;

    CRadioButton* GetItem(int i) const { return i >= 0 && i < kItemCount ? m_pItems[i] : nullptr; }
    CDibButton* GetPrintButton() const { return m_pPrint; }
    CDibButton* GetCancelButton() const { return m_pCancel; }
    const CObList* GetItemList() const { return m_pItemList; }

    // What can be chosen; all TRUE until the caller says otherwise.
    BOOL m_bRelatedCdRom = TRUE;
    BOOL m_bSelectedParagraphs = TRUE;
    BOOL m_bRelatedOnline = TRUE;
    BOOL m_bSearchResults = TRUE;
    BOOL m_bDictionary = TRUE;

protected:
    void MakeItems();
    void MakeButtons();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    CRadioButton* m_pItems[kItemCount] = {};
    CDibButton* m_pPrint = nullptr;
    CDibButton* m_pCancel = nullptr;
    CRect m_rectItems;
    CRect m_rectPrint;
    CObList* m_pItemList;
};
