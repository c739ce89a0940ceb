#pragma once
// The "ARTICLE UPDATE" pane: a short text about an update of the article,
// shown in a mini-article view that fills the pane. Closing it only hides it.
#include <memory>

#include "core/mainwin/FeatureHost.h"
#include "ui/windows/GenericTabWin.h"

class CReference;

class CArticleUpdateWin : public CGenericTabWin {
    DECLARE_DYNAMIC(CArticleUpdateWin)
public:
    CArticleUpdateWin() = default;
    ~CArticleUpdateWin() override;

    COLORREF GetCaptionColor() override { return PALETTERGB(74, 74, 148); }
    // Shows the reference's link text (mini-article markup) in a new view.
    void SetReference(const CReference& ref);
    BOOL CanCopy();
    void Copy();
    IMiniArticleView* GetView() const { return m_pView.get(); }

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnPaint();
    void OnClose();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    // The view's selection, else the item it last picked.
    CString SelectedText();

    std::unique_ptr<IMiniArticleView> m_pView;
};
