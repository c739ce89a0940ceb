/*
 * Runs a simulation in a stage window through a table of library functions, each tested for null
 * before it is called. CGrfSimWin::Create takes the folder and module name from the document and
 * has a CVelEmbeddedSim make the stage, which sizing, moving and palette calls then reach through
 * m_pSim. Close notes the stage's place and destroys it; Reopen runs Create again with the kept
 * document and parent pointers, so both must still be alive then.
 */
#include "media/sim/EmbeddedSim.h"

#include <new>

#include "core/services/MessageBoxService.h"
#include "media/grf/GrfDocument.h"

IMPLEMENT_DYNAMIC(CAbstractEmbeddedSim, CObject)
IMPLEMENT_DYNAMIC(CVelEmbeddedSim, CAbstractEmbeddedSim)

CVelEmbeddedSim::~CVelEmbeddedSim() {
    if (m_pStage)
        Destroy();
}

BOOL CVelEmbeddedSim::Create(LPCTSTR pszFolder, LPCTSTR pszModule, LPCTSTR pszName, CWnd* pParent,
                             const RECT* pRect, BOOL bHidden) {
    if (!m_library.pfnCreate)
        return FALSE;
    m_pStage = m_library.pfnCreate(pszFolder, pszModule, pszName, pParent, pRect, bHidden);
    return m_pStage != nullptr;
}

void CVelEmbeddedSim::Destroy() {
    if (m_library.pfnDestroy)
        m_library.pfnDestroy(m_pStage);
    m_pStage = nullptr;
}

CPalette* CVelEmbeddedSim::GetPalette() {
    return m_library.pfnGetPalette ? m_library.pfnGetPalette(m_pStage) : nullptr;
}

int CVelEmbeddedSim::CalcSize(const RECT* pAvailable, RECT* pResult) {
    return m_library.pfnCalcSize ? m_library.pfnCalcSize(m_pStage, pAvailable, pResult) : 0;
}

CGrfSimWin::~CGrfSimWin() {
    delete m_pSim;
}

BOOL CGrfSimWin::Create(CGrfDocument* pDoc, CWnd* pParent, const RECT* pRect) {
    m_pDoc = pDoc;
    m_pParent = pParent;
    try {
        CString folder;
        if (!pDoc || !pDoc->GetMediaFolder(&folder, TRUE))
            return FALSE;
        auto* sim = new (std::nothrow) CVelEmbeddedSim(m_library);
        if (!sim) {
            OVMessageBox("Insufficient memory to display simulation.", nullptr, MB_OK);
            return FALSE;
        }
        // Deleting the old object destroys its stage before the new one is made, so this window
        // never has two running.
        delete m_pSim;
        m_pSim = sim;
        const CString module = pDoc->GetMediaFileName();
        return m_pSim->Create(folder, module, "", pParent, pRect, TRUE);
    } catch (CException* e) {
        // MFC throws CUserException after the user has already been told, so reporting it would
        // show a second message.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            e->ReportError();
        e->Delete();
        return FALSE;
    }
}

CWnd* CGrfSimWin::GetStageWindow() const {
    return m_pSim ? m_pSim->GetStage() : nullptr;
}

CSize CGrfSimWin::CalcSize(int cx, int cy) {
    CRect available(0, 0, cx, cy), result(0, 0, 0, 0);
    // A zero return, which an absent library function also gives, or a zero width falls back to
    // the whole room offered.
    if (!m_pSim || !m_pSim->CalcSize(&available, &result) || result.Width() == 0)
        return CSize(cx, cy);
    return CSize(result.Width(), result.Height());
}

void CGrfSimWin::MoveWindow(const RECT& rect) {
    if (CWnd* stage = GetStageWindow(); stage && stage->m_hWnd)
        stage->MoveWindow(&rect, TRUE);
}

void CGrfSimWin::Close() {
    if (!m_pSim)
        return;
    if (CWnd* stage = GetStageWindow(); stage && stage->m_hWnd)
        stage->GetWindowRect(&m_rcSaved);
    delete m_pSim;
    m_pSim = nullptr;
}

void CGrfSimWin::Reopen() {
    if (m_pSim || !m_pParent)
        return;
    // The saved place is in screen coordinates: with the parent's client origin at (100, 50), a
    // left top of (110, 70) becomes (10, 20).
    CRect r = m_rcSaved;
    m_pParent->ScreenToClient(&r);
    if (Create(m_pDoc, m_pParent, &r))
        if (CWnd* stage = GetStageWindow()) {
            // Create asks for a hidden stage, so it has to be shown here.
            stage->ShowWindow(SW_SHOW);
            stage->Invalidate(TRUE);
        }
}

CPalette* CGrfSimWin::GetPalette() {
    return m_pSim ? m_pSim->GetPalette() : nullptr;
}
