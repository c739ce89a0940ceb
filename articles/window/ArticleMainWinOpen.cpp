// CArticleMainWin: opening articles (links and lists, search hits, the
// history, the frame's re-show), the history states and the first document.
#include <memory>

#include "articles/window/ArticleMainWin.h"
#include "articles/window/ArticleStateObj.h"
#include "articles/window/FramePost.h"
#include "core/app/OVAppServices.h"
#include "core/data/DataServices.h"
#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/data/Rin.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/Messages.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/find.h"
#include "platform/kernel/clock.h"

namespace {

// The first position lies in a table (section 200 and up).
BOOL HasTablePosition(const CReference& ref) {
    const CHitList* positions = ref.GetPositionList();
    const CTextLocation* first =
        positions && positions->GetSize() > 0 ? positions->GetAt(0) : nullptr;
    return first && first->GetSection() >= 200;
}

// The load in progress, for the time of one load: requests that arrive while
// a load lets messages run are dropped, and whatever way the load ends the
// window takes requests again and the text pane takes clicks again.
class CLoadScope {
public:
    CLoadScope(BOOL& bLoading, CWnd* pPane) : m_bLoading(bLoading), m_pPane(pPane) {
        m_bLoading = TRUE;
    }
    ~CLoadScope() {
        m_bLoading = FALSE;
        if (m_pPane && m_pPane->m_hWnd)
            m_pPane->EnableWindow(TRUE);
    }
    CLoadScope(const CLoadScope&) = delete;
    CLoadScope& operator=(const CLoadScope&) = delete;

private:
    BOOL& m_bLoading;
    CWnd* m_pPane;
};

} // namespace

CString CArticleMainWin::MonthlyArticleName(int nYear, int nMonth) {
    CString name;
    name.Format("kx%01d%02d9%02d", nYear / 1000, nYear % 100, nMonth);
    return name;
}

std::unique_ptr<CArticleDocument> CArticleMainWin::LoadDocument(CReference* pRef) {
    auto doc = std::make_unique<CArticleDocument>();
    BOOL loaded = FALSE;
    {
        CLoadScope scope(m_bLoading, m_pTextPane.get());
        CWaitCursor wait;
        try {
            loaded = doc->Load(pRef);
        } catch (CUserException*) {
            // The reader refused the disc: the handler is abandoned; the
            // document (and the reference it took) goes with the unwinding.
            throw;
        } catch (CException* e) {
            // A reference that names no file this program can read.
            e->Delete();
        }
    }
    if (!loaded)
        doc.reset();
    return doc;
}

void CArticleMainWin::SetDocument(std::unique_ptr<CArticleDocument> pDocument) {
    delete m_pDocument;
    m_pDocument = pDocument.release();
    if (m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->ResetForArticle();
}

void CArticleMainWin::LoadMonthlyArticle() {
    // The update article of this month, downloaded under its name with any
    // extension; the online services make its reference.
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const CString name = MonthlyArticleName(now.wYear, now.wMonth);
    CReference* ref = nullptr;
    COVAppServices* app = OVGetAppServices();
    CDataServices* services = GetDataServices();
    if (app && services) {
        WIN32_FIND_DATA found;
        HANDLE h = ::FindFirstFile(app->GetDownloadFolder() + name + ".*", &found);
        // Not downloaded: the welcome article, without a word to the reader.
        if (h != INVALID_HANDLE_VALUE) {
            ::FindClose(h);
            ref = services->CreateOnlineReference(CRin(name, TRUE), found.cFileName);
        }
        if (ref) {
            ref->SetMediaType(OV_MEDIA_ARTICLE);
            if (!ref->IsAvailable()) {
                delete ref;
                ref = nullptr;
            }
        }
    }
    if (!ref)
        ref = new CReference(kWelcomeArticle, "");
    std::unique_ptr<CArticleDocument> doc = LoadDocument(ref);
    // A welcome article that cannot be read leaves the article shown as it
    // was (whole: title, links, Find), or an empty document when there is
    // none; the window still takes the next request.
    if (doc)
        SetDocument(std::move(doc));
    else if (!m_pDocument)
        m_pDocument = new CArticleDocument;
}

BOOL CArticleMainWin::CanOpen(CReference& ref, BOOL bLocate) {
    if (ref.GetMediaType() != OV_MEDIA_ARTICLE)
        return FALSE;
    if (!ref.IsAvailable() &&
        !(DocumentServices().downloadReference && DocumentServices().downloadReference(ref)))
        return FALSE;
    if (bLocate) {
        CString folder;
        if (!ref.GetDataFolder(folder, TRUE))
            return FALSE;
    }
    return ref.GetFileName().GetLength() >= 6;
}

BOOL CArticleMainWin::OpenArticle(CReference* pRef) {
    if (m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->EnableWindow(FALSE);
    if (IFeatureFrame* frame = OVGetFrame())
        frame->CollapseToolkit();
    // The article shown stays until the new one has loaded: a failed load
    // leaves it on screen as it was, and never leaves the window locked.
    std::unique_ptr<CArticleDocument> doc = LoadDocument(pRef);
    if (!doc) {
        if (!m_pDocument || !m_pDocument->IsLoaded()) {
            SetDocument(LoadDocument(new CReference(kWelcomeArticle, "")));
            if (!m_pDocument)
                m_pDocument = new CArticleDocument;
        }
        if (m_pTextPane && m_pTextPane->m_hWnd)
            m_pTextPane->Invalidate(FALSE);
        return FALSE;
    }
    SetDocument(std::move(doc));
    EnableToolkit();
    if (m_pTextPane && m_pTextPane->m_hWnd) {
        m_pTextPane->CheckHighlightDates();
        Invalidate(FALSE);
        m_pTextPane->Invalidate(FALSE);
        m_pTextPane->EnableWindow(TRUE);
    }
    FillPanes();
    return TRUE;
}

void CArticleMainWin::PushState(WPARAM wParam, CReference* pRef) {
    if (pRef)
        PostToFrame(WM_OV_PUSH_STATE, wParam, new CArticleStateObj(pRef));
}

void CArticleMainWin::ShowThisWindow() {
    if (IFeatureFrame* frame = OVGetFrame())
        frame->ShowMainWin(kWindowId, FALSE);
}

void CArticleMainWin::AfterOpen(BOOL bTabs) {
    if (!bTabs)
        return;
    if (m_nOpenTab == kTabRelated || m_nOpenTab == kTabOnline)
        ToggleOutline();
    else if (m_nOpenTab == kTabNone && m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->SetFocus();
}

LRESULT CArticleMainWin::OnOpenReference(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<CReference> ref(reinterpret_cast<CReference*>(lParam));
    StopActivity();
    m_bFind = FALSE;
    if (!ref || m_bLoading)
        return 0;
    const int mode = static_cast<int>(wParam);
    // An update to show once the article is open (the Article Updates pane).
    const long updateRin = ref->GetUpdateRin();
    CReference* shown = m_pDocument ? m_pDocument->GetReference() : nullptr;
    if (mode == 1) {
        // The find window's hits for the article shown.
        m_bFind = TRUE;
        if (shown) {
            m_pDocument->SetReference(ref.release());
            if (m_pTextPane && m_pTextPane->m_hWnd) {
                m_pTextPane->ResetLayout(TRUE);
                m_pTextPane->Invalidate(FALSE);
            }
            return 0;
        }
    } else if (mode != 2 && shown && m_pDocument->IsLoaded() && shown->GetRin() == ref->GetRin() &&
               !HasTablePosition(*ref)) {
        // The article shown: nothing is read again, the place is recorded anew.
        ref.reset();
        RestoreLayout(static_cast<UINT>(mode), 0);
        ShowUpdateByRin(updateRin);
        return 0;
    }
    if (!CanOpen(*ref, TRUE))
        return 0;
    CReference* opened = ref.get();
    if (!OpenArticle(ref.release()))
        return 0;
    AfterOpen(TRUE);
    CHitList* positions = m_pDocument->GetPositionList();
    CTextLocation* first = positions && positions->GetSize() > 0 ? positions->GetAt(0) : nullptr;
    if (first && first->GetSection() >= 200) {
        OpenTable(FALSE, first->GetSection());
    } else {
        // A link names its section by identifier.
        if (first && !opened->GetLinkText().IsEmpty())
            first->SetSection(m_pDocument->MapSectionId(first->GetSection()));
        PushState(0, opened->Clone());
        ShowThisWindow();
        RecordRecent();
    }
    Invalidate(FALSE);
    Refresh(TRUE);
    ShowUpdateByRin(updateRin);
    return 0;
}

LRESULT CArticleMainWin::OnOpenNoteArticle(WPARAM, LPARAM lParam) {
    return OnOpenReference(2, lParam);
}

LRESULT CArticleMainWin::OnOpenSearchHit(WPARAM, LPARAM lParam) {
    std::unique_ptr<CReference> ref(reinterpret_cast<CReference*>(lParam));
    StopActivity();
    m_bFind = FALSE;
    if (!ref || m_bLoading || !CanOpen(*ref, FALSE))
        return 0;
    CReference* opened = ref.get();
    if (!OpenArticle(ref.release()))
        return 0;
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_OV_SHOW_SEARCH_TAB, 0, 0);
    if (HasTablePosition(*opened)) {
        OpenTable(FALSE, opened->GetPositionList()->GetAt(0)->GetSection());
    } else {
        PushState(0, opened->Clone());
        ShowThisWindow();
        RecordRecent();
    }
    Invalidate(FALSE);
    Refresh(TRUE);
    return 0;
}

void CArticleMainWin::OpenFromHistory(CReference* pRef) {
    std::unique_ptr<CReference> ref(pRef);
    StopActivity();
    m_bFind = FALSE;
    if (!ref || !CanOpen(*ref, FALSE))
        return;
    CReference* opened = ref.get();
    if (!OpenArticle(ref.release()))
        return;
    AfterOpen(TRUE);
    if (HasTablePosition(*opened))
        OpenTable(TRUE, opened->GetPositionList()->GetAt(0)->GetSection());
    else
        ShowThisWindow();
    Invalidate(FALSE);
    Refresh(TRUE);
}

LRESULT CArticleMainWin::OnRestoreState(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<COVStateObj> state(reinterpret_cast<COVStateObj*>(lParam));
    auto* article = dynamic_cast<CArticleStateObj*>(state.get());
    if (m_bLoading || !article || !article->GetReference())
        return 0;
    std::unique_ptr<CReference> clone(article->GetReference()->Clone());
    CReference* shown = m_pDocument ? m_pDocument->GetReference() : nullptr;
    if (shown && m_pDocument->IsLoaded() && shown->GetRin() == clone->GetRin() &&
        !HasTablePosition(*clone)) {
        RestoreLayout(static_cast<UINT>(wParam), WM_OV_RESTORE_STATE);
        return 0;
    }
    RecordRecent();
    // The state goes back on the history without clearing the forward list.
    PostToFrame(WM_OV_PUSH_STATE, WM_OV_RESTORE_STATE, state.release());
    OpenFromHistory(clone.release());
    return 0;
}

LRESULT CArticleMainWin::Activate(WPARAM nId, LPARAM lArg) {
    RestoreLayout(static_cast<UINT>(nId), static_cast<int>(lArg));
    return 0;
}

LRESULT CArticleMainWin::OnActivateLayout(WPARAM wParam, LPARAM lParam) {
    return Activate(wParam, lParam);
}

void CArticleMainWin::RestoreLayout(UINT nId, int nKind) {
    m_bFind = FALSE;
    const BOOL first = m_bFirstShow;
    m_bFirstShow = FALSE;
    if (nKind == 1) {
        LoadMonthlyArticle();
        if (m_pDocument && m_pDocument->GetReference())
            OnOpenReference(2, reinterpret_cast<LPARAM>(m_pDocument->GetReference()->Clone()));
        return;
    }
    if (!m_pDocument)
        return;
    (void)nId;
    if (first) {
        ShowThisWindow();
        UpdateWindow();
    } else {
        if (IFeatureFrame* frame = OVGetFrame())
            frame->CollapseToolkit();
        if (m_pFilmStrip && m_pFilmStrip->m_hWnd)
            m_pFilmStrip->ShowWindow(SW_HIDE);
    }
    CReference* shown = m_pDocument->GetReference();
    std::unique_ptr<CReference> clone(shown ? shown->Clone() : nullptr);
    EnableToolkit();
    if (clone && !first && HasTablePosition(*clone))
        clone->SetPositionList(nullptr);
    PushState(static_cast<WPARAM>(nKind), clone.release());
    if (!first) {
        ShowThisWindow();
        Refresh(TRUE);
    }
    RecordRecent();
}

BOOL CArticleMainWin::UpdateRecentArticles() {
    if (!m_pDocument || !m_pDocument->GetReference())
        return FALSE;
    return m_recent.Update(m_pDocument->GetReference());
}

CStringArray* CArticleMainWin::GetRecentTitles() const {
    if (!m_pDocument || !m_pDocument->GetReference())
        return nullptr;
    return m_recent.GetTitles();
}

void CArticleMainWin::RecordRecent() {
    if (!UpdateRecentArticles())
        return;
    if (CStringArray* titles = GetRecentTitles())
        PostToFrame(WM_OV_RECENT_TITLES, static_cast<WPARAM>(GetRecentCount()), titles);
}

LRESULT CArticleMainWin::OnOpenRecent(WPARAM, LPARAM lParam) {
    const CReference* recent = m_recent.GetRecent(static_cast<int>(lParam));
    if (recent)
        PostToFrame(WM_OV_OPEN_REFERENCE, kWindowId, recent->Clone());
    return 0;
}

LRESULT CArticleMainWin::OnContributors(WPARAM, LPARAM lParam) {
    if (lParam < 1 || lParam > 4)
        return 1;
    return OnOpenReference(
        0, reinterpret_cast<LPARAM>(new CReference(900000 + static_cast<long>(lParam), "")));
}
