#pragma once
// The What's Online panes whose content is one captioned panel of online
// articles under the description: Special Reports and Olden Days. The panel
// follows the pane's size; the pane's load message reloads its topics.
#include <functional>

#include "online/panes/OnlinePaneWnd.h"
#include "online/whatson/OnlineArticlePanel.h"

class COnlineArticlePane : public COnlinePaneWnd {
    DECLARE_DYNAMIC(COnlineArticlePane)
public:
    // What tells the two panes apart, besides their panels and load messages.
    struct Look {
        LPCTSTR title;
        UINT background, titleBitmap;
        LPCTSTR description;
        LPCTSTR panelCaption;
        int panelMinHeight; // the least height of the panel below the description
    };
    explicit COnlineArticlePane(const Look& look)
        : m_look(look), m_strDescription(look.description) {}

    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID) {
        return COnlinePaneWnd::Create(m_look.title, rect, pParent, nID);
    }
    using COnlinePaneWnd::Create;
    UINT GetBackgroundBitmapId() override { return m_look.background; }
    UINT GetTitleBitmapId() override { return m_look.titleBitmap; }
    const CString& GetDescription() override { return m_strDescription; }
    CPoint GetPicturePos() override { return CPoint(157, 11); }
    void DrawContents(CDC*, const CRect&) override {}
    virtual COnlineArticlePanel& GetPanel() = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnLoadData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    const Look m_look;
    const CString m_strDescription;
};

// Calls fn for every row of [Flag File] whose type is the given one (either
// case), with its RIT read as an online number; a RIT that names no class
// shows the message (with the RIT in "%s") and the row is left out.
class CFlagSet;
void ForEachOnlineFlagRow(LPCTSTR pszType, LPCTSTR pszBadRitMessage,
                          const std::function<void(CFlagSet&, long)>& fn);
