// Scenes, the action state with the controls linked to it, the requests the
// engine reads, and the standard buttons.
#include <new>

#include "simulation/velzim/elements/ZimBackgroundActor.h"
#include "simulation/velzim/records/ZimProps.h"
#include "simulation/velzim/stage/ZimStage.h"
#include "simulation/velzim/stage/ZimStdButton.h"

// Copies the scene table, builds the background actor from the shared props and lets its rectangle
// set the scale of the stage. The returned actor is also kept in m_pBackground, which the scene
// changes rely on.
ZimActor* ZimStage::RegisterScenes(ZimSceneProps& props) {
    ZimActorProps actor;
    props.TransferTo(actor);
    const int count = props.nNumScenes;
    if (count < 1 || !props.pSceneBitmapIds) {
        RecordError("no scenes registering scenes/background");
        return nullptr;
    }
    try {
        // The ids are copied, so the module's array need not outlive this call. It must hold at
        // least nNumScenes entries.
        m_sceneBitmaps.assign(props.pSceneBitmapIds, props.pSceneBitmapIds + count);
    } catch (CMemoryException* e) {
        e->Delete();
        RecordError("memory exception registering bitmap ids for scenes/background");
        return nullptr;
    }
    m_nSceneCount = count;
    ZimBackgroundActor* bg = nullptr;
    try {
        bg = new (std::nothrow) ZimBackgroundActor(
            m_hModule, this, actor, ZIM_STATE_VISIBLE | ZIM_STATE_CHANGED | ZIM_STATE_DRAWN);
        if (!bg) {
            m_sceneBitmaps.clear();
            m_nSceneCount = 1;
            RecordError("operator new failure registering scenes/background");
            return nullptr;
        }
        const CRect r = bg->GetRect();
        // An empty rectangle gives no usable scale, so the scaler then keeps what it had.
        if (r.Width() > 0 && r.Height() > 0)
            m_scaler.SetPixelRect(r.left, r.top, r.right, r.bottom);
        // The back buffer and the stage palette are made from the first background only; a later
        // registration finds the buffer in place and skips both.
        if (!m_backBuffer.GetSafeHandle()) {
            PrepareBackBuffer(bg);
            PrepareStagePalette(bg);
        }
        m_elements.push_back(bg);
        bg->SetStateFlags(ZIM_STATE_REGISTERED);
    } catch (CMemoryException* e) {
        e->Delete();
        delete bg;
        RecordError("memory exception registering scenes/background");
        return nullptr;
    }
    // Set last, after the list has taken the actor, so a registration that fails halfway does not
    // leave m_pBackground pointing at the actor deleted above.
    m_pBackground = bg;
    return bg;
}

// Scenes count from 1. With 3 scenes, 1 to 3 are accepted, while 0 and 4 are recorded and change
// nothing.
void ZimStage::SetSceneNum(int nScene) {
    if (nScene < 1 || nScene > m_nSceneCount) {
        // A scene the table does not hold: recorded, and the stage stays.
        RecordError("scene number out of range");
        return;
    }
    ClearVoiceOverQueue();
    m_voiceOver.Stop();
    // The table counts from 0, so scene 2 takes entry 1. The picture is left alone if the scene
    // stays the same.
    if (nScene != m_nScene && m_pBackground)
        SetBitmapSource(m_pBackground, m_sceneBitmaps[static_cast<size_t>(nScene - 1)], 0, 1);
    m_nScene = nScene;
    // The order matters. Participation reads the new m_nScene and enables the elements of that
    // scene; the action-linked controls come after it, so that those meant for a stopped action
    // are disabled again while it runs.
    initializeSceneParticipation();
    enableActionLinkedControls();
    if (m_nScene < m_nSceneCount)
        SetButtonEnabled(ZIM_BUTTON_NEXT, TRUE);
    if (m_nScene > 1)
        SetButtonEnabled(ZIM_BUTTON_PREV, TRUE);
    CallEngineOnce(0);
    RedrawStage();
}

void ZimStage::initializeSceneParticipation() {
    // Scene 3 gives the bit value 4, so a mask of 5 takes part in scenes 1 and 3. The mask has 32
    // bits and the count wraps: scene 33 shares its bit with scene 1.
    const int bit = 1 << ((m_nScene - 1) % 32);
    for (ZimPlayer* p : m_elements) {
        if (p == m_pBackground)
            continue;
        const bool in =
            (static_cast<unsigned>(p->GetSceneMask()) & static_cast<unsigned>(bit)) != 0;
        if (in && !p->HasState(ZIM_STATE_HOTSPOT_HIDDEN)) {
            p->SetStateFlags(ZIM_STATE_VISIBLE | ZIM_STATE_ENABLED | ZIM_STATE_CHANGED);
        } else {
            p->ClearStateFlags(ZIM_STATE_VISIBLE | ZIM_STATE_ENABLED);
            // Elements that leave the scene are marked changed as well, although they are now
            // hidden.
            p->SetStateFlags(ZIM_STATE_CHANGED);
        }
    }
    ClearVoiceOverQueue();
}

// Sets the state from code: 0 is stopped, anything else is running. Controls, run/stop button and
// timer follow, but no run/stop request is left for the engine, unlike when the user presses the
// button.
void ZimStage::SetActionState(int nState) {
    m_nActionState = nState;
    enableActionLinkedControls();
    if (m_buttons[ZIM_BUTTON_RUNSTOP - 1])
        m_buttons[ZIM_BUTTON_RUNSTOP - 1]->SetState(nState == 0);
    if (nState == 0)
        StopTimer();
    else
        StartTimer();
}

void ZimStage::enableActionLinkedControls() {
    for (ZimPlayer* p : m_elements)
        if (p->GetOptions() & ZIM_OPTION_STOPPED_ONLY)
            p->SetEnabled(m_nActionState == 0);
}

// Reading clears the request, so each is delivered once. 1 means run, -1 stop and 0 nothing new.
// Only the latest press is kept: a start and a stop between two reads give -1.
int ZimStage::GetRunStopRequestStatus() {
    const int r = m_nRunStopRequest;
    m_nRunStopRequest = 0;
    return r;
}

int ZimStage::GetResetRequestStatus() {
    const int r = m_nResetRequest;
    m_nResetRequest = 0;
    return r;
}

int ZimStage::GetSceneRequestStatus() {
    const int r = m_nSceneRequest;
    m_nSceneRequest = 0;
    return r;
}

ZimStdButton* ZimStage::GetStdButton(int nKind) const {
    return nKind >= 1 && nKind <= 4 ? m_buttons[nKind - 1].get() : nullptr;
}

void ZimStage::SetButtonEnabled(int nKind, BOOL bEnable) {
    if (ZimStdButton* b = GetStdButton(nKind))
        if (b->m_hWnd)
            b->EnableWindow(bEnable);
}

// nKind must be 1 to 4, since it indexes the array without a check. The two names mark where the
// sound starts and ends.
void ZimStage::PlayButtonSound(int nKind, LPCSTR pszStart, LPCSTR pszEnd) {
    if (m_buttonSounds[nKind - 1])
        SoundEffectsAction(ZIM_AUDIO_PLAY, CString(pszStart), CString(pszEnd), FALSE);
}

// ---- the standard buttons

ZimStdButton* ZimStage::registerStandardButton(int nKind, int bTwoState, int bPixels, double x,
                                               double y, int* pBitmapIds) {
    // Pixel positions are cut to whole numbers, so 10.9 becomes 10. World positions are converted
    // by the scaler instead.
    CPoint at(static_cast<int>(x), static_cast<int>(y));
    if (!bPixels)
        at = m_scaler.WorldToPixel(x, y);
    // Used when the module gives no bitmap ids, so that the constructor gets an array and not a
    // null pointer.
    static const int kNone[8] = {};
    auto* b =
        new (std::nothrow) ZimStdButton(m_hModule, bTwoState, pBitmapIds ? pBitmapIds : kNone);
    if (!b || !b->CreateButton(this, nKind, at.x, at.y, &m_palette)) {
        delete b;
        RecordError("operator new failure registering standard button");
        return nullptr;
    }
    // Showing the window may have prepared the start-up pictures before the
    // module's set-up made its buttons: a late button loads its looks now.
    if (m_bStartupBitmapsPrepared) {
        if (const LOGPALETTE* palette = GetLogicalPalette()) {
            CClientDC dc(this);
            // The palette is selected only while the looks load; the old one must go back before
            // the DC is released.
            CPalette* old = dc.SelectPalette(&m_palette, TRUE);
            b->LoadLooks(palette, &dc);
            dc.SelectPalette(old, TRUE);
        } else {
            b->LoadLooks();
        }
    }
    return b;
}

namespace {

// The slot takes ownership only on success. A failed registration leaves an earlier button and its
// sound setting in place; a successful one deletes the button that was there, so pointers to it
// become invalid.
ZimStdButton* Remember(std::unique_ptr<ZimStdButton>& slot, BOOL& sound, ZimStdButton* b,
                       int bSound) {
    if (b) {
        slot.reset(b);
        sound = bSound;
    }
    return b;
}

} // namespace

ZimStdButton* ZimStage::RegisterReset(int bPixels, double x, double y, int* pIds, int bSound) {
    return Remember(m_buttons[0], m_buttonSounds[0],
                    registerStandardButton(ZIM_BUTTON_RESET, 0, bPixels, x, y, pIds), bSound);
}

ZimStdButton* ZimStage::RegisterRunStop(int bPixels, double x, double y, int* pIds, int bSound) {
    ZimStdButton* b =
        Remember(m_buttons[1], m_buttonSounds[1],
                 registerStandardButton(ZIM_BUTTON_RUNSTOP, 1, bPixels, x, y, pIds), bSound);
    // A button registered while the action runs must show the running look at once.
    if (b)
        b->SetState(m_nActionState == 0);
    return b;
}

ZimStdButton* ZimStage::RegisterSceneNext(int bPixels, double x, double y, int* pIds, int bSound) {
    return Remember(m_buttons[2], m_buttonSounds[2],
                    registerStandardButton(ZIM_BUTTON_NEXT, 0, bPixels, x, y, pIds), bSound);
}

ZimStdButton* ZimStage::RegisterScenePrev(int bPixels, double x, double y, int* pIds, int bSound) {
    return Remember(m_buttons[3], m_buttonSounds[3],
                    registerStandardButton(ZIM_BUTTON_PREV, 0, bPixels, x, y, pIds), bSound);
}

void ZimStage::OnResetButtonSelect() {
    // The request is set before the engine is called, so a module that asks for it during that
    // call gets 1.
    m_nResetRequest = 1;
    ++m_nResetsThisScene;
    AddInvalidRect(nullptr);
    PlayButtonSound(ZIM_BUTTON_RESET, "ResetStart", "ResetEnd");
    CallEngineOnce(1);
    RedrawStage();
}

void ZimStage::OnRunStopButtonSelect() {
    m_nActionState = m_nActionState ? 0 : 1;
    if (m_nActionState)
        ++m_nRunsThisScene;
    // The toggle has already happened, so this reports the new state: 1 after a start, -1 after a
    // stop.
    m_nRunStopRequest = m_nActionState ? 1 : -1;
    enableActionLinkedControls();
    if (m_buttons[1])
        m_buttons[1]->SetState(m_nActionState == 0);
    if (m_nActionState) {
        ClearVoiceOverQueue();
        m_voiceOver.Stop();
    }
    PlayButtonSound(ZIM_BUTTON_RUNSTOP, "RunStopStart", "RunStopEnd");
    // Stopping ends the timer and gives the engine one last call, in which it can read the stop
    // request.
    if (!m_nActionState) {
        StopTimer();
        CallEngineOnce(0);
    } else {
        StartTimer();
    }
    RedrawStage();
}

// The new scene is held between 1 and the scene count, which also keeps the table index valid.
// Next in scene 5 of 5 gives 6, cut back to 5, so the picture stays, but the run and reset counts
// still start again.
void ZimStage::ChangeSceneByButton(int nDelta) {
    m_nSceneRequest = nDelta;
    int n = m_nScene + nDelta;
    if (n > m_nSceneCount)
        n = m_nSceneCount;
    if (n < 1)
        n = 1;
    if (m_pBackground && n != m_nScene)
        SetBitmapSource(m_pBackground, m_sceneBitmaps[static_cast<size_t>(n - 1)], 0, 1);
    m_nScene = n;
    m_nRunsThisScene = 0;
    m_nResetsThisScene = 0;
    SetButtonEnabled(ZIM_BUTTON_NEXT, m_nScene < m_nSceneCount);
    SetButtonEnabled(ZIM_BUTTON_PREV, m_nScene > 1);
    AddInvalidRect(nullptr);
    ClearVoiceOverQueue();
    m_voiceOver.Stop();
    if (nDelta > 0)
        PlayButtonSound(ZIM_BUTTON_NEXT, "SceneNextStart", "SceneNextEnd");
    else
        PlayButtonSound(ZIM_BUTTON_PREV, "ScenePrevStart", "ScenePrevEnd");
    StartTimer();
    RedrawStage();
}

void ZimStage::OnNextButtonSelect() {
    ChangeSceneByButton(1);
}

void ZimStage::OnPrevButtonSelect() {
    ChangeSceneByButton(-1);
}
