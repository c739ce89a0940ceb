#pragma once
// The hidden manager of the sticky notes of the topic a host window shows:
// the host tells it the topic (title and RIN) and, for notes at places in
// the topic, their position words; it answers with WM_STICKY_NOTEINFO and
// runs the note window on request. Made without a host it lists every note.
#include <array>
#include <vector>

#include "core/mainwin/FeatureHost.h"
#include "platform/afx/win/afxwin.h"

class COVListWindow;
class CReference;
class CStickyNote;
class CStickyRecordSet;

class CStickyNoteFrame : public CWnd {
    DECLARE_DYNAMIC(CStickyNoteFrame)
public:
    enum : UINT { kControlId = 14110, kWidth = 218, kHeight = 185 };

    CStickyNoteFrame();
    ~CStickyNoteFrame() override;

    // pStore NULL: the application's store.
    BOOL Create(CWnd* pHost, CStickyRecordSet* pStore = nullptr);
    using CWnd::Create;

    BOOL SetTopic(LPCTSTR pszTitle, const CReference* pRef);
    int ShowTopicNotes(LPCTSTR pszTitle, long nRin);
    void SelectNoteAt(LPCTSTR pszTitle, long nRin, const WORD* pWords);
    void SetNotePosition(int nIndex, const WORD* pWords);
    int FindNoteIndex(const CReference* pRef) const;
    int FindNoteIndexByRin(long nRin) const;
    void FillList(COVListWindow* pList) const;
    void StoreFromList(COVListWindow* pList);
    // A note's line in a note list, in its sorted place; its number or -1.
    static int AddNoteLine(COVListWindow* pList, CStickyNote* pNote);
    // The note a line of a note list shows (NULL past the last line).
    static CStickyNote* NoteAtLine(COVListWindow* pList, int nLine);
    // Where the frame and its note window stand.
    CRect ComputePlacement() const;

    CStickyRecordSet* GetStore() const { return m_pStore; }
    CWnd* GetOwnerWnd() const { return m_pOwner; }
    BOOL IsStandalone() const { return m_bStandalone; }
    BOOL HasTopicList() const { return m_bTopicList; }
    const CString& GetTopicTitle() const { return m_strTitle; }
    long GetTopicRin() const { return m_nRin; }
    CStickyNote* GetCurrentNote() const { return m_pCurrent; }
    const std::vector<CStickyNote*>& GetTopicNotes() const { return m_topicNotes; }
    // Tells the owner (a posted message; a failed post frees the block).
    void Notify(UINT message, WPARAM wParam, WORD* pPositions);
    // Tells the owner that a note of the topic nRin was deleted.
    void NotifyChanged(DWORD dwRin);
    // A note the note window deleted: no list of the frame keeps it.
    void ForgetNote(const CStickyNote* pNote);
    // Writes the store after a change; FALSE when the file could not be written.
    BOOL SaveStore();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    LRESULT OnDisplayNote(WPARAM wParam, LPARAM lParam);
    LRESULT OnRequestNote(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowNote(WPARAM wParam, LPARAM lParam);
    LRESULT OnNewNoteHere(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CStickyNote* NewNote(const WORD* pWords) const;
    // The topic list's note i while the store still holds it (another
    // frame may have deleted it), else NULL.
    CStickyNote* TopicNote(int nIndex) const;
    BOOL TopicNoteInStore(const CStickyNote* pNote) const;
    void RunNoteWindow();
    void Place();
    void DeleteUnstoredNote();

    BOOL m_bStandalone = FALSE;
    CWnd* m_pOwner = nullptr;
    CStickyRecordSet* m_pStore = nullptr;
    CStickyNote* m_pCurrent = nullptr;
    BOOL m_bCurrentOwned = FALSE; // made here and not placed yet
    int m_nIndex = -1;
    CString m_strTitle;
    long m_nRin = -1;
    std::vector<CStickyNote*> m_topicNotes;
    BOOL m_bTopicList = FALSE;
    std::array<WORD, 4> m_lastWords{};
    std::array<WORD, 4> m_requested{};
};

// The frame as the windows of other subsystems keep it.
class CStickyNoteTopic : public IStickyNoteTopic {
public:
    BOOL Create(CWnd* pOwner) override { return m_frame.Create(pOwner); }
    BOOL SetTopic(LPCTSTR pszTitle, const CReference* pRef) override {
        return m_frame.SetTopic(pszTitle, pRef);
    }
    int FindNoteIndex(const CReference* pRef) const override { return m_frame.FindNoteIndex(pRef); }
    CWnd* GetWnd() override { return &m_frame; }

private:
    CStickyNoteFrame m_frame;
};
