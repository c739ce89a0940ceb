// The stage's two sound channels: the voice-over queue, which pauses the
// engine while narration plays, and the sound effects with their hold.
#include "simulation/velzim/stage/ZimStage.h"

namespace {

// kSegment reads first as a segment number and kRange reads both fields as bounds. kPause has its
// length in first, the frame and visibility kinds have a pointer and a number, and kStartRunning
// uses neither.
enum : int {
    kPause = 1,
    kSegment = 2,
    kRange = 3,
    kFrame = 4,
    kStartRunning = 5,
    kDecoratorVisible = 6,
    kActorVisible = 7
};

} // namespace

// A second call replaces the earlier clip. The folder is joined without a separator, so it must
// bring its own: "sims\" and "voice.wav" give "sims\voice.wav". An empty segment file stays empty,
// since adding the folder would turn it into a path.
void ZimStage::RegisterVoiceOver(CString strFile, CString strSegmentFile) {
    m_voiceOver.Close();
    m_voiceOver.Setup(m_strFolder + strFile,
                      strSegmentFile.IsEmpty() ? CString() : m_strFolder + strSegmentFile, 0, 0);
}

void ZimStage::RegisterSoundEffects(CString strFile, CString strSegmentFile) {
    m_effects.Close();
    m_effects.Setup(m_strFolder + strFile,
                    strSegmentFile.IsEmpty() ? CString() : m_strFolder + strSegmentFile, 0, 0);
}

// Appends a step. The countdown changes only from -1 to 0, so a pause with 12 left keeps its 12
// when more is queued. Without bStartTimer the step waits until something else starts the timer.
tagZIM_AUDIOSTATUS ZimStage::QueueVoiceOver(int nKind, intptr_t a, intptr_t b, bool bStartTimer) {
    m_queue.push_back({a, b, nKind});
    if (m_nCountdown == -1)
        m_nCountdown = 0;
    if (bStartTimer)
        StartTimer();
    return ZIM_AUDIO_DONE;
}

// Silences both channels and stops the timer before playing, which holds the engine until
// OnMCINotify starts it again. With the simulation name "Tides", a segment is looked up under
// "Tides Voice Over". Callers report ZIM_AUDIO_DONE even if nothing played.
void ZimStage::PlayVoiceOverNow(int nKind, intptr_t a, intptr_t b) {
    m_voiceOver.Stop();
    m_effects.Stop();
    StopTimer();
    long played = 0;
    if (nKind == kSegment)
        played = m_voiceOver.Play(m_strName + " Voice Over", static_cast<UINT>(a), this, FALSE);
    else
        played = m_voiceOver.Play(static_cast<DWORD>(a), static_cast<DWORD>(b), this, FALSE);
    m_nCountdown = 0;
    if (!played) {
        // A voice-over that does not play must not hold the simulation.
        m_bEffectPlaying = FALSE;
        StartTimer();
    }
}

tagZIM_AUDIOSTATUS ZimStage::VoiceOverAction(tagZIM_AUDIOCOMMAND nCmd, UINT nSegment) {
    if (m_bQueueLock)
        return ZIM_AUDIO_REFUSED;
    switch (nCmd) {
    case ZIM_AUDIO_QUEUE:
        return QueueVoiceOver(kSegment, static_cast<intptr_t>(nSegment), 0, true);
    case ZIM_AUDIO_QUEUE_PAUSE:
        return QueueVoiceOver(kPause, static_cast<intptr_t>(nSegment), 0, true);
    case ZIM_AUDIO_QUEUE_RUN:
        return QueueVoiceOver(kStartRunning, 0, 0, false);
    case ZIM_AUDIO_PLAY:
        PlayVoiceOverNow(kSegment, static_cast<intptr_t>(nSegment), 0);
        return ZIM_AUDIO_DONE;
    default:
        // The casts select the start and end overload. Bare zeros would reach the element
        // overload, which returns ZIM_AUDIO_DONE for stop, close and the like without acting on
        // them.
        return VoiceOverAction(nCmd, static_cast<DWORD>(0), static_cast<DWORD>(0));
    }
}

tagZIM_AUDIOSTATUS ZimStage::VoiceOverAction(tagZIM_AUDIOCOMMAND nCmd, DWORD dwStart, DWORD dwEnd) {
    if (m_bQueueLock)
        return ZIM_AUDIO_REFUSED;
    switch (nCmd) {
    case ZIM_AUDIO_NONE:
        return ZIM_AUDIO_DONE;
    case ZIM_AUDIO_QUEUE:
        return QueueVoiceOver(kRange, static_cast<intptr_t>(dwStart), static_cast<intptr_t>(dwEnd),
                              true);
    case ZIM_AUDIO_QUEUE_PAUSE:
        // The pause lasts for the difference of the two values: start 10 and end 35 give 25. The
        // segment form takes its number as the length directly.
        return QueueVoiceOver(kPause, static_cast<intptr_t>(dwEnd) - static_cast<intptr_t>(dwStart),
                              0, true);
    case ZIM_AUDIO_CLEAR_QUEUE:
        ClearVoiceOverQueue();
        return ZIM_AUDIO_DONE;
    case ZIM_AUDIO_PLAY:
        PlayVoiceOverNow(kRange, static_cast<intptr_t>(dwStart), static_cast<intptr_t>(dwEnd));
        return ZIM_AUDIO_DONE;
    case ZIM_AUDIO_STOP:
        m_voiceOver.Stop();
        return ZIM_AUDIO_DONE;
    case ZIM_AUDIO_CLOSE:
        m_voiceOver.Close();
        return ZIM_AUDIO_DONE;
    case ZIM_AUDIO_REOPEN:
        m_voiceOver.Open();
        return ZIM_AUDIO_DONE;
    // Waiting entries count as playing, so the gap between two clips is not reported as idle. A
    // pause already taken off the queue no longer counts.
    case ZIM_AUDIO_IS_IDLE:
        if (m_voiceOver.IsPlaying())
            return ZIM_AUDIO_PLAYING;
        return m_queue.empty() ? ZIM_AUDIO_IDLE : ZIM_AUDIO_PLAYING;
    case ZIM_AUDIO_QUEUE_RUN:
        return QueueVoiceOver(kStartRunning, 0, 0, false);
    default:
        return ZIM_AUDIO_NOT_SUPPORTED;
    }
}

// The entry keeps the bare pointer, so the element must outlive it. The command alone decides
// which class the pointer is read back as, so it has to match the element. Other commands queue
// nothing and still return ZIM_AUDIO_DONE.
tagZIM_AUDIOSTATUS ZimStage::VoiceOverAction(tagZIM_AUDIOCOMMAND nCmd, ZimPlayer* pElement, int n) {
    if (m_bQueueLock)
        return ZIM_AUDIO_REFUSED;
    int kind = 0;
    if (nCmd == ZIM_AUDIO_QUEUE_FRAME)
        kind = kFrame;
    else if (nCmd == ZIM_AUDIO_QUEUE_DECORATOR_VISIBLE)
        kind = kDecoratorVisible;
    else if (nCmd == ZIM_AUDIO_QUEUE_ACTOR_VISIBLE)
        kind = kActorVisible;
    else
        return ZIM_AUDIO_DONE;
    return QueueVoiceOver(kind, reinterpret_cast<intptr_t>(pElement), n, false);
}

void ZimStage::ProcessVoiceOverQueue() {
    // Reset first, so that a branch that sets no new countdown leaves the queue idle, ready for
    // QueueVoiceOver to wake it.
    m_nCountdown = -1;
    if (m_queue.empty()) {
        // The narration is over: a stopped simulation needs no ticks.
        if (m_nActionState == 0)
            StopTimer();
        else
            StartTimer();
        return;
    }
    // Copied before the erase, which would invalidate a reference; the engine step below may also
    // change the queue.
    const QueueEntry e = m_queue.front();
    m_queue.erase(m_queue.begin());
    auto next = [this] {
        m_nCountdown = 0;
        StartTimer();
    };
    switch (e.kind) {
    // Does not use next(), which would set the countdown to 0 and cut the pause to nothing.
    case kPause:
        StartTimer();
        m_nCountdown = static_cast<int>(e.first);
        break;
    case kSegment:
    case kRange:
        // The engine gets one step here because PlayVoiceOverNow then stops the timer that drives
        // it.
        CallEngineOnce(0);
        PlayVoiceOverNow(e.kind, e.first, e.second);
        break;
    case kFrame:
        if (!m_bQueueLock) {
            SetBitmapFrame(reinterpret_cast<ZimActor*>(e.first), static_cast<int>(e.second));
            UpdateAction();
        }
        next();
        break;
    case kStartRunning:
        SetActionState(1);
        next();
        break;
    case kDecoratorVisible:
        // A null element is skipped, but next() still runs, so the queue moves on.
        if (!m_bQueueLock && e.first) {
            SetVisibleState(reinterpret_cast<ZimDecorator*>(e.first), static_cast<int>(e.second));
            UpdateAction();
        }
        next();
        break;
    case kActorVisible:
        if (!m_bQueueLock && e.first) {
            SetVisibleState(reinterpret_cast<ZimActor*>(e.first), static_cast<int>(e.second));
            UpdateAction();
        }
        next();
        break;
    default:
        if (m_nActionState == 0)
            StopTimer();
        else
            StartTimer();
        break;
    }
    if (m_bQueueLock)
        m_nCountdown = -1;
}

// Both parameters are ignored, so a clip that ended and one that was broken off are treated alike:
// the next entry falls due and the timer runs again. Under the lock the countdown is left alone.
LRESULT ZimStage::OnMCINotify(WPARAM, LPARAM) {
    if (!m_bQueueLock)
        m_nCountdown = 0;
    m_voiceOver.Stop();
    m_effects.Stop();
    m_bEffectPlaying = FALSE;
    StartTimer();
    return 0;
}

void ZimStage::ClearVoiceOverQueue() {
    m_bQueueLock = TRUE;
    m_nCountdown = -1;
    StopTimer();
    m_voiceOver.Stop();
    m_queue.clear();
    // A stopped simulation gets a single step with the timer off; a running one gets its timer
    // back.
    if (m_nActionState == 0) {
        StopTimer();
        CallEngineOnce(0);
    } else {
        StartTimer();
    }
    m_bQueueLock = FALSE;
}

tagZIM_AUDIOSTATUS ZimStage::EffectsCommand(tagZIM_AUDIOCOMMAND nCmd, int nForm, intptr_t a,
                                            intptr_t b, const CString* pKeys, int bHold) {
    // Relies on the order of the enum values: the queue commands and everything after
    // ZIM_AUDIO_IS_IDLE are refused, so moving a value changes what is accepted.
    if (nCmd > ZIM_AUDIO_IS_IDLE || (nCmd >= ZIM_AUDIO_QUEUE && nCmd <= ZIM_AUDIO_CLEAR_QUEUE))
        return ZIM_AUDIO_NOT_SUPPORTED;
    switch (nCmd) {
    case ZIM_AUDIO_PLAY: {
        m_bEffectPlaying = TRUE;
        m_effects.Stop();
        m_voiceOver.Stop();
        const CString section = m_strName + " Sound Effects";
        long played = 0;
        if (nForm == 0)
            played = m_effects.Play(section, static_cast<UINT>(a), nullptr, FALSE);
        else if (nForm == 1)
            played = m_effects.Play(static_cast<DWORD>(a), static_cast<DWORD>(b), nullptr, FALSE);
        else
            played = m_effects.Play(section, pKeys[0], pKeys[1], nullptr, FALSE);
        // If Play returns 1200, a held effect stores 1200 and one without hold stores -1.
        m_nHold = bHold ? static_cast<int>(played) : -1;
        return ZIM_AUDIO_DONE;
    }
    case ZIM_AUDIO_STOP:
        m_effects.Stop();
        m_bEffectPlaying = FALSE;
        m_nHold = -1;
        return ZIM_AUDIO_DONE;
    case ZIM_AUDIO_CLOSE:
        m_nHold = -1;
        m_effects.Close();
        m_bEffectPlaying = FALSE;
        return ZIM_AUDIO_DONE;
    case ZIM_AUDIO_REOPEN:
        m_nHold = -1;
        m_effects.Open();
        return ZIM_AUDIO_DONE;
    case ZIM_AUDIO_IS_IDLE:
        return m_effects.IsPlaying() ? ZIM_AUDIO_PLAYING : ZIM_AUDIO_IDLE;
    default:
        return ZIM_AUDIO_DONE;
    }
}

tagZIM_AUDIOSTATUS ZimStage::SoundEffectsAction(tagZIM_AUDIOCOMMAND nCmd, UINT nSegment,
                                                int bHold) {
    return EffectsCommand(nCmd, 0, static_cast<intptr_t>(nSegment), 0, nullptr, bHold);
}

tagZIM_AUDIOSTATUS ZimStage::SoundEffectsAction(tagZIM_AUDIOCOMMAND nCmd, DWORD dwStart,
                                                DWORD dwEnd, int bHold) {
    return EffectsCommand(nCmd, 1, static_cast<intptr_t>(dwStart), static_cast<intptr_t>(dwEnd),
                          nullptr, bHold);
}

tagZIM_AUDIOSTATUS ZimStage::SoundEffectsAction(tagZIM_AUDIOCOMMAND nCmd, CString strStartKey,
                                                CString strEndKey, int bHold) {
    // The array lives until EffectsCommand returns, which is long enough because the keys are used
    // within that call.
    const CString keys[2] = {strStartKey, strEndKey};
    return EffectsCommand(nCmd, 2, 0, 0, keys, bHold);
}
