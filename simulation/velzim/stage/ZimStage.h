/*
 * Declares the object that ties a simulation module to its window, elements and sound. The
 * Register methods hand back element pointers, and those pointers are the handles that the
 * attribute, state and bitmap methods take. Engine and narration share one timer: voice-over
 * requests wait in a queue, the timer is stopped when a clip starts, and the MCI notification
 * starts it again. The action state decides whether the timer goes on once the queue is empty. The
 * queue, its countdown, its lock and the timer therefore form one piece of state, and a change to
 * one has to keep the others in step.
 */
#pragma once
// The window one simulation runs in. It loads the module, hands itself to
// the module's set-up entry, and drives the engine entry from a 50 ms timer
// with the measured step; it owns what the module registers and paints it
// through a back buffer, copying only the rectangles that changed.
#include <memory>
#include <vector>

#include "simulation/velzim/ZimTypes.h"
#include "simulation/velzim/audio/ZimAudioClip.h"
#include "simulation/velzim/elements/ZimDataScaler.h"

// Forward declarations are enough here because these types appear only behind pointers and
// references. A source file that reaches into their members has to include the defining headers.
class ZimActorProps;
class ZimDecoratorProps;
class ZimHotSpotProps;
class ZimSceneProps;
struct tagZIM_VRML_MATRIX_PROPERTYLINK;
struct tagZIM_RAYTRACE_INFO;

// The stage's own window messages and timer.
enum : UINT { ZIM_ENGINE_TIMER = 1, ZIM_TICK_MS = 50 };

// An instance cannot be copied: CObject forbids it, and so do the unique_ptr members.
class ZimStage : public CWnd {
public:
    // pPort carries the clips' device commands (null: no sound).
    ZimStage(LPCSTR pszFolder, LPCSTR pszModule, LPCSTR pszName,
             IZimMciPort* pPort = ZimDefaultMciPort());
    ~ZimStage() override;

    // Creates the window as the embedding does and initialises the stage.
    BOOL CreateStage(CWnd* pParent, const RECT* pRect, int bHidden);
    BOOL Initialize();
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // ---- module
    BOOL IsModuleLoaded() const { return m_hModule != nullptr; }
    HINSTANCE GetModuleHandle() const { return m_hModule; }
    const CString& GetFolder() const { return m_strFolder; }
    const CString& GetModuleFile() const { return m_strModule; }
    const CString& GetSimName() const { return m_strName; }
    BOOL HasEngine() const { return m_pfnEngine != nullptr; }
    BOOL HasSetup() const { return m_pfnSetup != nullptr; }

    // ---- engine loop
    void CallEngineOnce(int bStartTimer);
    // The initial value is -1.0, which no elapsed time can have, so a negative result tells that
    // no step has been measured yet.
    double GetLastStep() const { return m_dLastStep; }
    // Reports the stage's own flag and does not ask Windows. The flag's initialiser is TRUE, so
    // TRUE alone does not prove that a system timer exists.
    BOOL IsTimerRunning() const { return m_bTimer; }

    // ---- painting and geometry
    void UpdateAction();
    void UpdateActionAll() {}
    BOOL RealizeCustomPalette(int bForceBackground);
    CPalette* GetStagePalette() { return &m_palette; }
    // Follows the scaler's rectangle, so left 10 and right 410 give 400 pixels.
    int GetPixelWidth() const { return m_scaler.right - m_scaler.left; }
    int GetPixelHeight() const { return m_scaler.bottom - m_scaler.top; }
    CSize GetScrolledOffset() const;
    void SetWorldRange(double xMin, double xRange, double yMin, double yRange);
    // Hands out the member itself: a caller that moves the scaler's edges also changes what
    // GetPixelWidth and GetPixelHeight return.
    ZimDataScaler& GetScaler() { return m_scaler; }
    // Dereferences m_pDirty without a test, so the rectangle list must have been created before
    // this is called.
    const ZimDirtyRects& GetDirtyRects() const { return *m_pDirty; }
    BOOL IsNoPaletteMode() const { return m_bNoPalette; }
    BOOL AreStartupBitmapsPrepared() const { return m_bStartupBitmapsPrepared; }
    // The logical palette the stage palette was made from; null without one.
    const LOGPALETTE* GetLogicalPalette() const;
    // Bytes copied from the back buffer to the window since the stage began.
    double GetBytesCopied() const { return m_dBytesCopied; }

    // ---- fonts
    void SetDefaultFont(ZIM_FONT_TYPE nType);
    // Declaring SetFont and GetFont in this class hides the CWnd functions of the same names. The
    // using lines below bring those back as overloads, and without them a plain CWnd font call on
    // a stage would not compile.
    void SetFont(ZIM_FONT_TYPE nType, ZIM_FONTID nId);
    CFont* GetFont(ZIM_FONT_TYPE nType);
    using CWnd::GetFont;
    using CWnd::SetFont;

    // ---- errors
    int GetLastErrorItemRegNumber() const { return m_nLastError; }
    // Points at the member, so the caller must not delete it, and the text it sees changes with
    // the next recorded error.
    CString* GetLastErrorMessage() { return &m_strLastError; }

    // ---- registration
    ZimActor* RegisterScenes(ZimSceneProps& props);
    ZimActor* RegisterActor(ZimActorType nType, ZimActorProps& props, ZimHotSpot* pHotSpot);
    ZimHotSpot* RegisterHotSpot(ZimHotSpotProps& props);
    ZimDecorator* RegisterDecorator(ZimDecoratorType nType, ZimDecoratorProps& props,
                                    ZimHotSpot* pHotSpot, ZimPopUp* pPopUp);
    ZimStdButton* RegisterReset(int bPixels, double x, double y, int* pBitmapIds, int bSound);
    ZimStdButton* RegisterRunStop(int bPixels, double x, double y, int* pBitmapIds, int bSound);
    ZimStdButton* RegisterSceneNext(int bPixels, double x, double y, int* pBitmapIds, int bSound);
    ZimStdButton* RegisterScenePrev(int bPixels, double x, double y, int* pBitmapIds, int bSound);
    void RegisterVoiceOver(CString strFile, CString strSegmentFile);
    void RegisterSoundEffects(CString strFile, CString strSegmentFile);

    // ---- attributes
    double& GetNumericAtt(ZimActor* pActor, int nIndex);
    void SetNumericAtt(ZimActor* pActor, int nIndex, double d);
    CString& GetStringAtt(ZimActor* pActor, int nIndex);
    void SetStringAtt(ZimActor* pActor, int nIndex, CString str);
    void ResetStringAtt(ZimActor* pActor, int nIndex);
    double* GetNumericAttPtr(ZimActor* pActor);
    void* GetNumericAttStruct(ZimActor* pActor);
    CString* GetStringAttPtr(ZimActor* pActor);
    void NotifyChanged(ZimActor* pActor, int bControls);
    ZimActor* FindFirstActorControlTouched();
    ZimActor* FindNextActorControlTouched();

    // ---- element states
    int GetVisibleState(ZimPlayer* pElement);
    int GetEnableState(ZimPlayer* pElement);
    // The static type of the pointer picks the overload. The voice-over queue stores elements as
    // plain integers, so it casts them back to ZimActor* or ZimDecorator* before it calls.
    void SetVisibleState(ZimActor* pActor, int bVisible);
    void SetVisibleState(ZimDecorator* pDecorator, int bVisible);
    void SetVisibleState(ZimStdButton* pButton, int bVisible);
    void SetEnableState(ZimDecorator* pDecorator, int bEnabled);
    void SetEnableState(ZimHotSpot* pHotSpot, int bEnabled);
    void SetAnchorOffsets(ZimDecorator* pDecorator, int bPixels, double dx, double dy);
    void SetBitmapFrame(ZimActor* pActor, int nFrame);
    void SetBitmapSource(ZimActor* pActor, int nBitmapId, int nMaskId, int nFrames);
    void SetBitmapOffsets(ZimActor* pActor, int dx, int dy);
    void SetBitmapOffsets(ZimDecorator* pDecorator, int dx, int dy);
    void SetRangeProps(ZimDecorator* pDecorator, double dMin, double dMax, double dStep,
                       double dPageStep);
    void SetShowSpinners(ZimDecorator* pDecorator, int bShow);
    void SetVRMLPropertyLinks(ZimActor* pActor, int nCount,
                              tagZIM_VRML_MATRIX_PROPERTYLINK* pLinks);
    // Draws the source actor's picture as the eye sees it in the record's
    // mirror into the target actor's picture (both bitmap actors).
    void ReflectImageInMirror(ZimActor* pSource, ZimActor* pTarget, tagZIM_RAYTRACE_INFO* pInfo);
    // There is one work DC for the whole stage. Whatever a caller selects into it stays selected
    // for the next caller, so put the old object back after use.
    CDC* GetWorkDC() { return &m_workDC; }

    // ---- scenes and action state
    void SetSceneNum(int nScene);
    int GetSceneNum() const { return m_nScene; }
    int GetSceneCount() const { return m_nSceneCount; }
    void SetActionState(int nState);
    int GetActionState() const { return m_nActionState; }
    int GetRunStopRequestStatus();
    int GetResetRequestStatus();
    int GetSceneRequestStatus();
    int GetNumRunsThisScene() const { return m_nRunsThisScene; }
    int GetNumResetsThisScene() const { return m_nResetsThisScene; }
    ZimStdButton* GetStdButton(int nKind) const;

    // ---- sound
    tagZIM_AUDIOSTATUS VoiceOverAction(tagZIM_AUDIOCOMMAND nCmd, UINT nSegment);
    // Pass values typed as DWORD. Two literal zeros would choose the ZimPlayer* overload below,
    // because 0 converts to a null pointer and matches int exactly.
    tagZIM_AUDIOSTATUS VoiceOverAction(tagZIM_AUDIOCOMMAND nCmd, DWORD dwStart, DWORD dwEnd);
    tagZIM_AUDIOSTATUS VoiceOverAction(tagZIM_AUDIOCOMMAND nCmd, ZimPlayer* pElement, int n);
    // With bHold set, the result of the clip's Play is kept in m_nHold; without it m_nHold becomes
    // -1.
    tagZIM_AUDIOSTATUS SoundEffectsAction(tagZIM_AUDIOCOMMAND nCmd, UINT nSegment, int bHold);
    tagZIM_AUDIOSTATUS SoundEffectsAction(tagZIM_AUDIOCOMMAND nCmd, DWORD dwStart, DWORD dwEnd,
                                          int bHold);
    tagZIM_AUDIOSTATUS SoundEffectsAction(tagZIM_AUDIOCOMMAND nCmd, CString strStartKey,
                                          CString strEndKey, int bHold);
    // Commands given directly to the clip bypass the queue, its lock and the timer handling that
    // VoiceOverAction adds.
    ZimAudioClip& GetVoiceOverClip() { return m_voiceOver; }
    ZimAudioClip& GetSoundEffectsClip() { return m_effects; }
    int GetVoiceOverCountdown() const { return m_nCountdown; }
    int GetSoundEffectHold() const { return m_nHold; }
    // Counts waiting entries. An entry leaves the queue before it is carried out, so with two
    // segments queued and the first one playing the result is 1.
    size_t GetQueueLength() const { return m_queue.size(); }

    // What tests read of the element lists.
    const std::vector<ZimPlayer*>& GetElements() const { return m_elements; }
    const std::vector<ZimHotSpot*>& GetHotSpots() const { return m_hotSpots; }

protected:
    void SetError(int nNumber, const CString& strMessage);
    // The next error number and its message.
    void RecordError(LPCSTR pszMessage);
    void StartTimer();
    void StopTimer();
    // bInvalidate FALSE records the rectangle only (the caller invalidates
    // the bounds of what it recorded once).
    BOOL AddInvalidRect(const CRect* pRect, BOOL bInvalidate = TRUE);
    BOOL PrepareBackBuffer(ZimBackgroundActor* pBackground);
    BOOL PrepareStagePalette(ZimBackgroundActor* pBackground);
    void PrepareAllStartupBitmaps(CDC* pDC);
    // One picture made anew for the palette after the module changed it.
    void PreparePictureForPalette(ZimPlayer* pElement);
    void UpdateAllControlPositions();
    void initializeSceneParticipation();
    void enableActionLinkedControls();
    ZimStdButton* registerStandardButton(int nKind, int bTwoState, int bPixels, double x, double y,
                                         int* pBitmapIds);
    void ProcessVoiceOverQueue();
    void ClearVoiceOverQueue();
    void RedrawStage();
    void RunEngineStep();
    void ShowScrollBars();
    void Scroll(int nBar, UINT nSBCode, UINT nPos);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnMove(int x, int y);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    LRESULT OnMCINotify(WPARAM wParam, LPARAM lParam);
    void OnResetButtonSelect();
    void OnRunStopButtonSelect();
    void OnNextButtonSelect();
    void OnPrevButtonSelect();
    DECLARE_MESSAGE_MAP()

private:
    // One queued step. The kind decides whether first and second hold numbers or an element
    // pointer, which is why both are as wide as a pointer. QueueVoiceOver fills the struct by
    // position, so the order of the members matters.
    struct QueueEntry {
        intptr_t first;
        intptr_t second;
        int kind;
    };
    tagZIM_AUDIOSTATUS QueueVoiceOver(int nKind, intptr_t a, intptr_t b, bool bStartTimer);
    void PlayVoiceOverNow(int nKind, intptr_t a, intptr_t b);
    // nForm tells how to read the rest: 0 takes a as a segment number, 1 takes a and b as start
    // and end, and any other value reads two strings from pKeys, which must then not be null.
    tagZIM_AUDIOSTATUS EffectsCommand(tagZIM_AUDIOCOMMAND nCmd, int nForm, intptr_t a, intptr_t b,
                                      const CString* pKeys, int bHold);
    void ChangeSceneByButton(int nDelta);
    void SetButtonEnabled(int nKind, BOOL bEnable);
    void PlayButtonSound(int nKind, LPCSTR pszStart, LPCSTR pszEnd);
    BOOL IsHidden() const;
    bool InRange(ZimActor* pActor, int nIndex, bool bString);

    // Module
    CString m_strFolder, m_strModule, m_strName;
    // A bare handle that no destructor frees by itself. The procedure pointers below lead into
    // this module and are good only while it stays loaded.
    HINSTANCE m_hModule = nullptr;
    ZimSetupProc m_pfnSetup = nullptr;
    ZimEngineProc m_pfnEngine = nullptr;
    ZimCleanupProc m_pfnCleanup = nullptr;
    BOOL m_bSetUp = FALSE;

    // Engine timing
    BOOL m_bTimer = TRUE;
    DWORD m_dwLastStepTime = 0;
    double m_dLastStep = -1.0;
    BOOL m_bInEngine = FALSE;

    // Run state
    int m_nRunStopRequest = 0, m_nResetRequest = 0, m_nSceneRequest = 0;
    // At 0 the sound code lets the timer stop when the queue runs out; any other value keeps it
    // going. A queued start-running entry sets it to 1.
    int m_nActionState = 0;
    int m_nScene = 1, m_nSceneCount = 1;
    std::vector<int> m_sceneBitmaps;
    ZimBackgroundActor* m_pBackground = nullptr;
    int m_nRunsThisScene = 0, m_nResetsThisScene = 0;

    // Elements
    std::vector<ZimPlayer*> m_elements;
    // Plain pointers, as in m_elements: destroying or clearing the vector deletes none of the
    // objects.
    std::vector<ZimHotSpot*> m_hotSpots;
    size_t m_touchedCursor = 0;
    std::unique_ptr<ZimStdButton> m_buttons[4];
    // Runs parallel to m_buttons, with one flag for each of its four slots.
    BOOL m_buttonSounds[4] = {FALSE, FALSE, FALSE, FALSE};

    // Painting
    std::unique_ptr<ZimDirtyRects> m_pDirty;
    // Declared before the DCs so that it is destroyed after them. A bitmap still selected into
    // m_backDC could not be deleted while that DC exists.
    CBitmap m_backBuffer;
    CDC m_backDC, m_workDC;
    BOOL m_bDCsMade = FALSE;
    CPalette m_palette;
    // Raw bytes, because LOGPALETTE declares room for one entry and is extended at run time: 256
    // entries need 4 + 256 * 4 = 1028 bytes. Resizing the vector invalidates pointers into it.
    std::vector<BYTE> m_logPalette;
    BOOL m_bNoPalette = FALSE;
    BOOL m_bStartupBitmapsPrepared = FALSE;
    double m_dBytesCopied = 0;
    ZimDataScaler m_scaler;

    // Scrolling
    BOOL m_bHBar = FALSE, m_bVBar = FALSE;
    int m_nHPos = 0, m_nVPos = 0;

    // Fonts
    CFont m_fonts[2];

    // Errors
    int m_nLastError = -1;
    CString m_strLastError = "no errors";

    // Sound
    IZimMciPort* m_pPort;
    // Declared after m_pPort, so the port pointer is already initialised when the clips are
    // constructed.
    ZimAudioClip m_voiceOver, m_effects;
    std::vector<QueueEntry> m_queue;
    // -1 means that no queue step is due, 0 that the next entry may be taken, and a positive value
    // is a pause still to run.
    int m_nCountdown = -1;
    // -1 means no hold. Stopping, closing or reopening the effects clip resets it.
    int m_nHold = -1;
    BOOL m_bEffectPlaying = FALSE;
    // TRUE while ClearVoiceOverQueue works. Every VoiceOverAction overload then returns
    // ZIM_AUDIO_REFUSED, so an engine step run during the clearing cannot fill the queue again.
    BOOL m_bQueueLock = FALSE;
};
