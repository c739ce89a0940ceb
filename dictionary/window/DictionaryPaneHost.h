#pragma once
// What the two dictionary panes ask of the window they sit in: its document
// (made on first use), its word box, and its look-up. The panes ask it to
// reload with WM_OV_DICTIONARY_REFRESH (wParam 0: again from the headword at
// the top of the view, after a resize; kRefreshAtTopHeadword: from the
// headword the seek found, after a thumb drop).
#include "core/mainwin/Messages.h"
#include "platform/afx/win/afxwin.h"

class CDictionaryDoc;

enum : UINT { kRefreshAtTopHeadword = 1 };

enum : UINT {
    idDictionaryWordBox = 12001,
    idDictionaryViewSwitch = 12002,
    idDictionaryGo = 12003,
    idDictionaryDefinitions = 8010,
    idDictionaryWordList = 8011,
};

class IDictionaryPaneHost {
public:
    virtual ~IDictionaryPaneHost() = default;
    virtual CDictionaryDoc* GetDocument() = 0;
    // The word goes into the word box, which takes the focus.
    virtual void PutWord(const CString& strWord) = 0;
    // The same, then the look-up of the box's word.
    virtual void LookUpBoxWord(const CString& strWord) = 0;
};
