#pragma once
// The note window: the reader writes, places and deletes the note of a
// place ("STICKY NOTE"), or lists every note and opens the topic of one
// ("STICKY LIST"). It runs modally over its sticky-note frame.
#include <memory>

#include "ui/windows/GenericTabWinDialog.h"

class CDibButton;
class COVListWindow;
class CStickyNote;
class CStickyNoteFrame;

class CStickyNoteWnd : public CGenericTabWinDialog {
    DECLARE_DYNAMIC(CStickyNoteWnd)
public:
    enum : UINT {
        IDC_SN_DELETE = 14100,
        IDC_SN_PLACE = 14101,
        IDC_SN_LIST = 14102,
        IDC_SN_CANCEL = 14103,
        IDC_SN_LISTBOX = 14104,
        IDC_SN_TITLE = 14105,
        IDC_SN_TEXT = 14106,
        IDC_SN_DELETEALL = 14108,
    };
    explicit CStickyNoteWnd(CStickyNoteFrame* pFrame);
    ~CStickyNoteWnd() override;

    BOOL OnInitDialog() override;
    // The note shown when the window ends: NULL when it was deleted or dropped.
    CStickyNote* GetCurrentNote() const { return m_pNote; }
    COVListWindow* GetList() const { return m_pList.get(); }

    void OnSNDelete();
    void OnSNPlace();
    void OnSNList();
    void OnSNCancel();
    void OnSNDeleteAll();
    void OnOK();
    void OpenSelectedNote();

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void ShowNoteView(BOOL bShow);
    void ShowListView(BOOL bShow);
    // Removes the line and deletes its note, then tells the owner.
    void DeleteLine(int nLine);
    void NotifyDeleted(DWORD dwRin);
    void DropUnstoredNote();
    // The line of the note, -1 when it has none.
    int LineOf(const CStickyNote* pNote) const;

    CStickyNoteFrame* m_pFrame;
    CStickyNote* m_pNote;
    std::unique_ptr<CDibButton> m_pDelete, m_pDeleteAll, m_pOkay, m_pListButton, m_pPlace,
        m_pCancel;
    std::unique_ptr<COVListWindow> m_pList;
    std::unique_ptr<CEdit> m_pTitle, m_pText;
    BOOL m_bListView = FALSE;
};
