#include "program/automation/OrvalenApplication.h"

#include "core/data/Reference.h"
#include "program/frame/BaseWindow.h"

#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNCREATE(COrvalenApplication, CCmdTarget)

BEGIN_DISPATCH_MAP(COrvalenApplication, CCmdTarget)
DISP_FUNCTION(COrvalenApplication, "DoKeywordSearch", DoKeywordSearch, VT_EMPTY, VTS_BSTR)
DISP_FUNCTION(COrvalenApplication, "GetCurrentArticle", GetCurrentArticle, VT_BSTR, VTS_NONE)
DISP_FUNCTION(COrvalenApplication, "GotoArticle", GotoArticle, VT_EMPTY, VTS_BSTR)
END_DISPATCH_MAP()

namespace {
// Items of the online service are numbered from here; they have no number
// another program could open.
constexpr long kFirstDownloadedRin = 10000000;
} // namespace

COrvalenApplication::COrvalenApplication() {
    EnableAutomation();
}

COrvalenApplication::~COrvalenApplication() = default;

BOOL COrvalenApplication::Register() {
    if (m_dwRegister)
        return TRUE;
    return SUCCEEDED(::RegisterActiveObject(GetIDispatch(FALSE), CLSID_OrvalenApplication,
                                            ACTIVEOBJECT_STRONG, &m_dwRegister));
}

void COrvalenApplication::Revoke() {
    if (m_dwRegister)
        ::RevokeActiveObject(m_dwRegister, nullptr);
    m_dwRegister = 0;
}

CBaseWindow* COrvalenApplication::Frame() const {
    if (m_pFrame)
        return m_pFrame;
    return dynamic_cast<CBaseWindow*>(AfxGetMainWnd());
}

void COrvalenApplication::DoKeywordSearch(LPCTSTR pszQuery) {
    CBaseWindow* frame = Frame();
    auto* tab = frame ? dynamic_cast<ISearchTab*>(frame->GetSearchTabWin()) : nullptr;
    if (!tab)
        AfxThrowOleDispatchException(1, "The topic search is not available.");
    // The search may end in a box that waits for the reader: the caller is
    // answered first, and the search runs from the frame's queue.
    auto* query = new CString(pszQuery ? pszQuery : "");
    if (!frame->PostMessage(WM_OV_AUTOMATION_SEARCH, FALSE, reinterpret_cast<LPARAM>(query)))
        delete query;
}

BSTR COrvalenApplication::GetCurrentArticle() {
    CBaseWindow* frame = Frame();
    COVMainWin* win = frame ? frame->GetArticleMainWin() : nullptr;
    auto* article = win && win->m_hWnd ? dynamic_cast<IArticleWindow*>(win) : nullptr;
    const long rin = article ? article->GetArticleRin() : 0;
    CString text;
    if (rin > 0 && rin < kFirstDownloadedRin)
        text.Format("%06ld", rin);
    return text.AllocSysString();
}

void COrvalenApplication::GotoArticle(LPCTSTR pszRin) {
    CBaseWindow* frame = Frame();
    if (!frame || !frame->m_hWnd)
        return;
    // Read as a number only: leading blanks and a sign, then digits.
    const long rin = std::strtol(pszRin ? pszRin : "", nullptr, 10);
    CReference* reference = nullptr;
    try {
        reference = new CReference(rin, "");
    } catch (CException* e) {
        e->Delete();
        return;
    }
    if (!frame->PostMessage(WM_OV_OPEN_REFERENCE, idArticleWin,
                            reinterpret_cast<LPARAM>(reference)))
        delete reference;
}
