/*
 * Connects the article window, the blank window and the History dialog to the frame through
 * callbacks. Each maker is a pair: one function constructs the window object, the other creates
 * its window and casts without a check, so it must be given what its partner built.
 */
#include "program/features/ArticleWindows.h"

#include "articles/window/ArticleMainWin.h"
#include "articles/window/ClearWin.h"
#include "articles/window/HistoryListDlg.h"
#include "core/data/Reference.h"
#include "program/frame/BaseWindow.h"

void RegisterArticleWindows(CBaseWindow& frame) {
    // The media an article needs are references completed from their RINs.
    if (!DocumentServices().createReference)
        DocumentServices().createReference = [](long nRin) { return new CReference(nRin, ""); };
    frame.SetFeatureMaker(idArticleWin, {[]() -> COVMainWin* { return new CArticleMainWin; },
                                         [](COVMainWin* w, const RECT& r, CWnd* p) {
                                             return static_cast<CArticleMainWin*>(w)->Create(r, p);
                                         }});
    frame.SetFeatureMaker(idClearWin, {[]() -> COVMainWin* { return new CClearWin; },
                                       [](COVMainWin* w, const RECT& r, CWnd* p) {
                                           return static_cast<CClearWin*>(w)->Create(r, p);
                                       }});
    // Another kind of window, or null, fails the cast and is left as it is.
    frame.setClearColour = [](COVMainWin* w, COLORREF cr) {
        if (auto* clear = dynamic_cast<CClearWin*>(w))
            clear->SetColor(cr);
    };
    frame.runHistoryWindow = [](CWayBackList& backList) {
        CHistoryListDlg dialog("History", &backList);
        dialog.DoModal();
    };
}
