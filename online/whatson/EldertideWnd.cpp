/*
 * Fills a pane with topics from the database and, for a chosen topic, with the online articles
 * whose titles belong to it. LoadTopics puts the topics in the combo box; FillList takes the
 * selected text, walks the "ET" flag rows and adds those that TopicItemTitle accepts. The link
 * between topic and article is thus the wording of the title alone, so a topic's text must match
 * the start of its articles' titles.
 */
#include "online/whatson/EldertideWnd.h"

#include "core/data/DataServices.h"
#include "core/data/EldertideListSet.h"
#include "core/data/FlagSet.h"
#include "core/data/XDatabase.h"
#include "online/cloud/OnlineMessages.h"

IMPLEMENT_DYNAMIC(CEldertideChildWnd, COnlineArticlePanel)
IMPLEMENT_DYNAMIC(CEldertideWnd, COnlineArticlePane)

BEGIN_MESSAGE_MAP(CEldertideChildWnd, COnlineArticlePanel)
ON_REGISTERED_MESSAGE(g_nEldertideTopicsMsg, OnLoadTopicList)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CEldertideWnd, COnlineArticlePane)
ON_REGISTERED_MESSAGE(g_nEldertideLoadMsg, OnLoadData)
END_MESSAGE_MAP()

UINT CEldertideChildWnd::GetTopicsMessage() const {
    return g_nEldertideTopicsMsg;
}

void CEldertideChildWnd::LoadTopics() {
    try {
        CDataServices* services = GetDataServices();
        COVDatabase* db = services ? services->GetDatabase() : nullptr;
        // Without a database the combo box keeps its state and no message appears.
        if (!db)
            return;
        CEldertideListSet set(db);
        // The qualified name calls the base class's Open directly, past any override; the null
        // query makes the recordset use its own default SQL.
        set.CDaoRecordset::Open(AFX_DAO_USE_DEFAULT_TYPE, nullptr, 0);
        if (set.IsEOF()) {
            AfxMessageBox("No 'Olden Days' articles available.", MB_ICONINFORMATION);
            m_combo.EnableWindow(FALSE);
        } else {
            // Topics that arrive after an empty list make the list usable again.
            m_combo.EnableWindow(TRUE);
            for (; !set.IsEOF(); set.MoveNext())
                m_combo.AddString(set.m_Item);
        }
        set.Close();
    } catch (CDaoException* e) {
        // The DAO and memory handlers must stand before the one for CException, their base class,
        // which would otherwise catch both.
        e->ReportError();
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
        AfxMessageBox("Insufficient memory available to load Topic list box", MB_ICONEXCLAMATION);
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("Unexpected error occured while loading Topic list box", MB_ICONEXCLAMATION);
    }
}

// For the topic "Sports" and the title "sports (1950)" the prefix is "Sports (", the brackets
// stand at 7 and 12, and Mid(8, 4) gives "1950". The blank and bracket in the prefix keep "Sports
// Cars (1950)" out of the topic.
BOOL CEldertideChildWnd::TopicItemTitle(const CString& strTopic, const CString& strTitle,
                                        CString& strItem) {
    const CString prefix = strTopic + " (";
    if (strTitle.GetLength() < prefix.GetLength() ||
        strTitle.Left(prefix.GetLength()).CompareNoCase(prefix) != 0)
        return FALSE;
    const int open = strTitle.Find('('), close = strTitle.Find(')');
    if (open < 0 || close < 0)
        return FALSE;
    // A ")" that comes before the first "(", as one inside the topic may, gives an empty text but
    // still counts as a match.
    strItem = close > open ? strTitle.Mid(open + 1, close - open - 1) : CString();
    return TRUE;
}

// nSel must be the index of an existing combo box item, as its text is the only filter.
void CEldertideChildWnd::FillList(int nSel) {
    CString topic;
    m_combo.GetLBText(nSel, topic);
    // The topic is compared as text here, never written into a query.
    ForEachOnlineFlagRow("ET", "Invalid data discovered in Eldertide data: bad RIT code '%s'.",
                         [&](CFlagSet& set, long rin) {
                             CString item;
                             if (TopicItemTitle(topic, set.m_Title, item))
                                 m_list.AddItem(rin, item, set.m_Description);
                         });
}

CEldertideWnd::CEldertideWnd()
    : COnlineArticlePane(
          {"What's Online -- Olden Days", kBackground, kTitle,
           "Articles present an in-depth look at yearly events from 1922 to the present.  To "
           "download an article written in a particular year, choose a topic and then select the "
           "article.",
           "SELECT A TOPIC", 180}) {}
