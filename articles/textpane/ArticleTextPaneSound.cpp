// CArticleTextPane: sounds in the text with their captions, and pop-up
// pictures.
#include <algorithm>
#include <memory>
#include <string>

#include "articles/textpane/ArticleTextPane.h"
#include "core/app/DataFileKind.h"
#include "core/app/OVAppServices.h"
#include "core/data/Reference.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/Messages.h"
#include "core/mainwin/PopupWinInfo.h"
#include "core/services/DataFileLocatorService.h"
#include "platform/mm/mci_notify.h"

namespace {

// With no application services the string stays empty. The default is empty too, so a missing
// setting equals neither "y" nor "n" and PlaySound goes on to play.
CString ProfileValue(LPCTSTR pszKey) {
    CString value;
    if (COVAppServices* app = OVGetAppServices())
        app->GetProfileString(&value, "Orvalen 2001", pszKey, "");
    return value;
}

} // namespace

// The view is created hidden and its rectangle is provisional, since PlaySound moves it beside the
// sound. A failed Create drops the object, so a non-null m_pCaption means a view whose window was
// made, and a pane without one plays sounds without captions.
void CArticleTextPane::CreateCaptionView() {
    IFeatureApp* app = OVGetFeatureApp();
    m_pCaption.reset(app ? app->MakeMiniArticleView(TRUE) : nullptr);
    if (m_pCaption &&
        !m_pCaption->Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(32, 0, 332, 51), this, 0))
        m_pCaption.reset();
}

// Turns the caption's control bytes into tags for the mini article view. The bytes A, 13, 129, B,
// 128 become A</P><I>B</I><P>; a null or empty caption gives just <P>.
CString CArticleTextPane::MakeCaptionMarkup(const char* pCaption) {
    CString out;
    BOOL italic = FALSE, bold = FALSE;
    int returns = 0;
    for (const char* p = pCaption; p && *p; ++p) {
        // Where plain char is signed, bytes 128 to 130 would be negative and miss their cases
        // without this cast.
        switch (static_cast<unsigned char>(*p)) {
        case 13:
            // Returns alternate between closing and opening a paragraph, so two in a row give
            // </P><P>.
            out += returns++ % 2 == 0 ? "</P>" : "<P>";
            break;
        case 129:
            out += "<I>";
            italic = TRUE;
            break;
        case 130:
            out += "<STRONG>";
            bold = TRUE;
            break;
        // One byte ends both styles, so the flags decide which closing tags are due.
        case 128:
            if (italic)
                out += "</I>";
            if (bold)
                out += "</STRONG>";
            italic = bold = FALSE;
            break;
        default:
            out += *p;
            break;
        }
    }
    out += "<P>";
    return out;
}

// A negative nLineOffset asks for a search for the sound's line; otherwise it is the line counted
// from the top one on screen. The playing flag is set after Play succeeds, so the earlier exits
// leave it clear.
void CArticleTextPane::PlaySound(long nRin, int nLineOffset, BOOL bAutomatic) {
    if (m_bSoundPlaying)
        StopSound();
    // This setting blocks requested and automatic sounds alike, but the message appears just for a
    // sound the reader asked for.
    if (ProfileValue("DSC").CompareNoCase("y") == 0) {
        if (!bAutomatic)
            AfxMessageBox("Sounds have been disabled.", MB_OK);
        return;
    }
    if (bAutomatic && ProfileValue("PAA").CompareNoCase("n") == 0)
        return;
    CArticleDocument* doc = Document();
    int k = nLineOffset;
    if (k < 0) {
        k = 0;
        for (int line = m_nTopLine; doc && line < m_nLineCount; ++line) {
            const TextLineRecord& r = GetLine(line);
            if (r.kind == kSoundItemLine && doc->GetMediaRin(static_cast<int>(r.offset)) == nRin) {
                k = std::max(line - m_nTopLine, 0);
                break;
            }
        }
        if (k < 1)
            k = 0;
    }
    std::string folder;
    try {
        if (!OVLocateDataFile(folder, kindSounds, 1, TRUE))
            return;
    } catch (CUserException* e) {
        // The reader refused the disc: the play ends quietly.
        e->Delete();
        return;
    }
    CString file;
    // The remainder keeps the number to six digits: 1234567 gives AU234567.mov and 42 gives
    // AU000042.mov. No separator is added, so the folder has to end with one.
    file.Format("%sAU%06ld.mov", folder.c_str(), nRin % 1000000);
    if (!m_pPlayer) {
        IFeatureApp* app = OVGetFeatureApp();
        // The local pointer deletes a player whose window could not be made, so m_pPlayer never
        // holds a half-made one.
        std::unique_ptr<IAudioWindow> player(app ? app->MakeAudioWindow() : nullptr);
        if (!player || !player->Create(this)) {
            m_bSoundPlaying = 0;
            return;
        }
        m_pPlayer = std::move(player);
    }
    if (m_pPlayer->Play(file) != 0)
        return;
    m_bSoundPlaying = 1;
    CString caption;
    if (IFeatureApp* app = OVGetFeatureApp())
        if (IMediaRecordReader* records = app->GetMediaRecordReader()) {
            CReference ref(nRin, "");
            try {
                if (!records->ReadMediaRecord(&ref, &caption, nullptr))
                    caption.Empty();
            } catch (CException* e) {
                e->Delete(); // no record: an empty caption
                caption.Empty();
            }
        }
    if (!m_pCaption)
        return;
    m_pCaption->SetText(MakeCaptionMarkup(caption));
    CRect client;
    GetClientRect(&client);
    // The caption starts one line above the sound's line. With k = 6 and 16-pixel lines it stands
    // at 80 and is 48 high; with k = 0 or 1 it stands at 0 and is 32 high.
    const int line = std::max(k - 1, 0);
    const int width = std::max(static_cast<int>(client.Width()) - 42, 300);
    const int lines = line > 0 ? 3 : 2;
    CWnd* view = m_pCaption->GetWindow();
    view->MoveWindow(32, line * m_nLineHeight, width, lines * m_nLineHeight, TRUE);
    view->ShowWindow(SW_SHOW);
    view->Invalidate(TRUE);
}

// The guard turns away a nested call that arrives while the player is being deleted or the pane
// repainted.
void CArticleTextPane::StopSound() {
    if (s_bStopGuard)
        return;
    s_bStopGuard = TRUE;
    // Deleting the player stops it.
    m_pPlayer.reset();
    if (m_pCaption && m_pCaption->GetWindow()->m_hWnd &&
        m_pCaption->GetWindow()->IsWindowVisible()) {
        m_pCaption->GetWindow()->ShowWindow(SW_HIDE);
        // Repaints at once the text that the caption covered.
        if (m_hWnd)
            UpdateWindow();
    }
    m_bSoundPlaying = 0;
    s_bStopGuard = FALSE;
}

// The end of play clears just the flag. The player stays for the next PlaySound to reuse, and the
// caption stays on screen.
LRESULT CArticleTextPane::OnMciNotify(WPARAM, LPARAM) {
    m_bSoundPlaying = 0;
    return 0;
}

void CArticleTextPane::ShowPopupPicture(int nItem) {
    if (nItem < 0 || nItem >= kPopupSlots || m_popupItems[static_cast<size_t>(nItem)] == 0)
        return;
    CWnd* main = GetParent();
    CWnd* frame = AfxGetMainWnd();
    if (!main || !frame)
        return;
    CRect client, window;
    main->GetClientRect(&client);
    main->GetWindowRect(&window);
    auto info = std::make_unique<CPopupWinInfo>();
    // The last two values are a width and a height, not right and bottom edges: a 640 by 480
    // client gives 560 and 440.
    info->m_rect.SetRect(window.left + 40, window.top + 10,
                         std::max(static_cast<int>(client.Width()) - 80, 200),
                         std::max(static_cast<int>(client.Height()) - 40, 200));
    info->m_strText.Format("TM%06ld", m_popupItems[static_cast<size_t>(nItem)]);
    // Once posted, the block belongs to the receiver. If posting fails, info still owns it and
    // frees it.
    if (frame->PostMessage(WM_OV_START_ERAGLASS, 3, reinterpret_cast<LPARAM>(info.get())))
        info.release();
}
