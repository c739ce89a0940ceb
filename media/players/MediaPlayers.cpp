/*
 * Makes the child window for a movie, scene or bubble view and wraps it in an item that the
 * display window can size, play and stop without knowing the kind. A movie item names a palette
 * file, while a bubble item hands out a palette object. MakeItemWindow gives the caller ownership
 * of the item; null means that nothing can be shown.
 */
#include "media/players/MediaPlayers.h"

#include "core/data/Reference.h"
#include "core/services/MessageBoxService.h"
#include "media/grf/GrfDocument.h"
#include "media/players/GrfMovieWin.h"
#include "media/players/PhotoWin.h"

#include <algorithm>
#include <memory>

namespace {

class CMovieItem : public IMediaItemWindow {
public:
    CWnd* GetWnd() override { return &m_win; }
    // Opening the movie has already sized the window to its controller, so the window's own size
    // is the wanted one, cut to the room.
    CSize CalcSize(int cxMax, int cyMax) override {
        CRect r;
        m_win.GetWindowRect(&r);
        return CSize(std::min(r.Width(), cxMax), std::min(r.Height(), cyMax));
    }
    // FALSE for a scene, which has nothing to play.
    BOOL Play() override {
        if (!m_win.HasMovie() || m_win.IsQTVR())
            return FALSE;
        m_win.Play();
        return TRUE;
    }
    void Stop() override { m_win.Stop(); }
    CString GetPaletteFile() override { return m_win.GetPaletteFileName(); }
    // Only a scene keeps its file while it is shown; a movie is just stopped.
    BOOL CloseForDisc() override {
        if (!m_win.IsQTVR()) {
            m_win.Stop();
            return FALSE;
        }
        m_win.CloseMovie();
        return TRUE;
    }
    // Undoes CloseForDisc: a scene whose movie is still open, and any plain movie, is left alone.
    void ReopenFromDisc() override {
        if (m_win.IsQTVR() && !m_win.HasMovie())
            m_win.ReopenMovie();
    }
    CGrfMovieWin m_win;
};

class CBubbleItem : public IMediaItemWindow {
public:
    CWnd* GetWnd() override { return &m_win; }
    // As large as the room, at most 4 by 3.
    CSize CalcSize(int cxMax, int cyMax) override {
        // Width first, then the height from it. Room of 800 by 300 gives 400 by 300; room of 400
        // by 600 gives 400 by 300 as well.
        const int cx = std::min(cxMax, cyMax * 4 / 3);
        return CSize(cx, std::min(cyMax, cx * 3 / 4));
    }
    BOOL Play() override { return FALSE; }
    void Stop() override {}
    CPalette* GetPalette() override { return m_win.GetPalette(); }
    CPhotoWin m_win;
};

} // namespace

IMediaItemWindow* CMediaPlayers::MakeItemWindow(DWORD dwMediaType, CGrfDocument& doc, CWnd* pParent,
                                                const CRect& rect) {
    switch (dwMediaType) {
    case OV_MEDIA_ANIMATION:
    case OV_MEDIA_VIDEO:
    case OV_MEDIA_VR: {
        auto item = std::make_unique<CMovieItem>();
        // No message here, since Create has already told the reader; the unique_ptr frees the
        // half-made item.
        if (!item->m_win.Create(&doc, pParent, rect))
            return nullptr;
        return item.release();
    }
    case OV_MEDIA_BUBBLE: {
        CString path;
        if (!CGrfMovieWin::MoviePath(&doc, &path))
            return nullptr;
        auto item = std::make_unique<CBubbleItem>();
        if (!item->m_win.Create(pParent, path, rect)) {
            // Unlike the movie window, CPhotoWin fails silently, so the reader is told here.
            OVMessageBox("This bubble view cannot be shown: its file is missing or damaged.",
                         nullptr, MB_OK | MB_ICONEXCLAMATION);
            return nullptr;
        }
        return item.release();
    }
    default:
        // The next maker does its own telling, so the message below comes from the last maker in
        // the chain.
        if (m_pNext)
            return m_pNext->MakeItemWindow(dwMediaType, doc, pParent, rect);
        OVMessageBox(dwMediaType == OV_MEDIA_SIMULATION
                         ? "This simulation cannot be shown in this edition."
                         : "This item cannot be shown in this edition.",
                     nullptr, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
}
