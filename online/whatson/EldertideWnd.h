#pragma once
// The hub's Olden Days pane (child 12): online archive articles on the events
// of one year, grouped by the topics of [Eldertide List]. An article's title
// is its topic, a blank and a parenthesised text (the year), which the list
// shows alone.
#include "online/whatson/OnlineArticlePane.h"

class CEldertideChildWnd : public COnlineArticlePanel {
    DECLARE_DYNAMIC(CEldertideChildWnd)
public:
    UINT GetTopicsMessage() const override;
    // The text between the first "(" and the first ")" of a title that starts
    // with the topic, a blank and "(" (without regard to case); FALSE when the
    // title is not one of the topic's.
    static BOOL TopicItemTitle(const CString& strTopic, const CString& strTitle, CString& strItem);

protected:
    void LoadTopics() override;
    void FillList(int nSel) override;
    CString GetOpenCaption() const override { return "SELECT A TOPIC.  NOW SELECT AN ARTICLE."; }
    DECLARE_MESSAGE_MAP()
};

class CEldertideWnd : public COnlineArticlePane {
    DECLARE_DYNAMIC(CEldertideWnd)
public:
    enum { kPaneId = 12, kBackground = 230, kTitle = 616 };
    CEldertideWnd();
    COnlineArticlePanel& GetPanel() override { return m_panel; }

protected:
    DECLARE_MESSAGE_MAP()

    CEldertideChildWnd m_panel;
};
