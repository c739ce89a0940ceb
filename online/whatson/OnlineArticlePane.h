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
    CPoint GetPicturePos() override { return CPoint(157, 11); }
    void DrawContents(CDC*, const CRect&) override {}
    virtual COnlineArticlePanel& GetPanel() = 0;

protected:
    virtual LPCTSTR GetPanelCaption() const = 0;
    // The least height of the panel below the description.
    virtual int GetPanelMinHeight() const = 0;
    virtual UINT GetTopicsMessage() const = 0;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnLoadData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// Calls fn for every row of [Flag File] whose type is the given one (either
// case), with its RIT read as an online number; a RIT that names no class
// shows the message (with the RIT in "%s") and the row is left out.
class CFlagSet;
void ForEachOnlineFlagRow(LPCTSTR pszType, LPCTSTR pszBadRitMessage,
                          const std::function<void(CFlagSet&, long)>& fn);
