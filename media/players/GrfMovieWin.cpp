/*
 * Opens a record's movie in a movie window and turns the record's hot spots into links. Create
 * gets the path from MoviePath, derives the palette file's name from it and leaves the rest to
 * CQTWin. Mouse messages are tested against the document's hot spots and then passed on, so the
 * movie controller's side still gets them. The document is kept as a bare pointer and must stay
 * alive as long as mouse messages can arrive.
 */
#include "media/players/GrfMovieWin.h"

#include "core/data/Reference.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/Messages.h"
#include "core/services/MessageBoxService.h"
#include "media/grf/GrfDocument.h"

#include <memory>

namespace {

constexpr int kHandCursor = 262;

// Tries the program's own resources, then the resolution library, then the system's hand, so a
// missing resource still gives a hand cursor.
HCURSOR HandCursor() {
    HCURSOR c = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kHandCursor));
    if (!c)
        c = ::LoadCursor(OVGetResolutionLibrary(), MAKEINTRESOURCE(kHandCursor));
    return c ? c : ::LoadCursor(nullptr, IDC_HAND);
}

// Which feature window a hot spot's target opens in (0: none).
UINT TargetWindow(DWORD type) {
    switch (type) {
    case OV_MEDIA_ARTICLE:
    case OV_MEDIA_TABLE:
        return idArticleWin;
    case OV_MEDIA_MAP:
        return idAtlasWin;
    case OV_MEDIA_ANIMATION:
    case OV_MEDIA_VIDEO:
    case OV_MEDIA_PICTURE:
    case OV_MEDIA_PICTURE_SOUND:
    case OV_MEDIA_SIMULATION:
    case OV_MEDIA_VR:
    case OV_MEDIA_SOUND:
    case OV_MEDIA_BUBBLE:
        return idMediaWin;
    default:
        return 0;
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CGrfMovieWin, CQTWin)

BEGIN_MESSAGE_MAP(CGrfMovieWin, CQTWin)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

BOOL CGrfMovieWin::MoviePath(CGrfDocument* pDoc, CString* pPath) {
    CString folder;
    if (!pDoc || !pDoc->GetMediaFolder(&folder, TRUE))
        return FALSE;
    // An exception while the name is put together is reported and deleted here; the caller just
    // sees FALSE.
    try {
        *pPath = folder + pDoc->GetMediaFileName();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CGrfMovieWin::Create(CGrfDocument* pDoc, CWnd* pParent, CRect rect) {
    m_pDoc = pDoc;
    CString path;
    if (!MoviePath(pDoc, &path))
        return FALSE;
    // The dot stays, as three characters are cut: VD004567.mov gives VD004567.rgb.
    m_strPaletteFile = path.GetLength() >= 3 ? path.Left(path.GetLength() - 3) + "rgb" : "rgb";
    if (!CQTWin::Create(pParent, rect, WS_CHILD | WS_CLIPSIBLINGS, path,
                        pDoc->GetMediaType() == OV_MEDIA_VR)) {
        OVMessageBox("Unable to create movie window.", nullptr, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

void CGrfMovieWin::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_pDoc && m_pDoc->HitTestHotSpot(point.x, point.y)) {
        // Capture keeps the moves coming after the pointer has left the window, so that leaving a
        // hot spot at the window's edge is noticed and the capture given back.
        if (!m_bCaptured) {
            SetCapture();
            m_bCaptured = TRUE;
        }
        ::SetCursor(HandCursor());
    } else if (m_bCaptured) {
        ReleaseCapture();
        m_bCaptured = FALSE;
    }
    CQTWin::OnMouseMove(nFlags, point);
}

void CGrfMovieWin::OnLButtonDown(UINT nFlags, CPoint point) {
    const int n = m_pDoc ? m_pDoc->HitTestHotSpot(point.x, point.y) : 0;
    // The hit test and GetHotSpotReference count from 1, GetHotSpot from 0.
    const GrfHotSpot* spot = n ? m_pDoc->GetHotSpot(n - 1) : nullptr;
    if (spot && spot->kind == 0) {
        std::unique_ptr<CReference> ref(m_pDoc->GetHotSpotReference(n));
        CWnd* top = GetTopLevelParent();
        const UINT target = ref ? TargetWindow(ref->GetMediaType()) : 0;
        // Once posted, the reference belongs to the receiver. With no target window or a failed
        // post it stays with the unique_ptr and is freed here.
        if (target && top &&
            top->PostMessage(WM_OV_OPEN_REFERENCE, target, reinterpret_cast<LPARAM>(ref.get())))
            ref.release();
    }
    CQTWin::OnLButtonDown(nFlags, point);
}

void CGrfMovieWin::OnShowWindow(BOOL bShow, UINT nStatus) {
    CQTWin::OnShowWindow(bShow, nStatus);
    if (!bShow)
        Stop();
}
