/*
 * Plays sounds straight from loaded resource memory, so an entry must stay loaded while it plays.
 * Play stops the current sound before it asks Find for an entry, which may free an old one. The
 * cache fills from the front without gaps, and a use counter picks the entry to replace once it is
 * full.
 */
#include "ui/sound/Audio.h"

#include "core/mainwin/FeatureHost.h"
#include "platform/mm/wave.h"
#include "platform/res/resource.h"

CAudio::CAudio() {
    for (UINT id = 9026; id <= 9030; ++id)
        Find(id);
}

CAudio::~CAudio() {
    // Playback runs in the background and reads the resource, so it must end before the entries
    // are freed.
    if (m_bPlaying)
        sndPlaySound(nullptr, 0);
    for (CEntry& e : m_cache)
        Free(e);
}

BOOL CAudio::Load(CEntry& entry, UINT nSoundID) {
    // The program's own sounds first, then the screen-size library's.
    HMODULE modules[] = {AfxGetResourceHandle(), OVGetResolutionLibrary()};
    for (HMODULE h : modules) {
        if (!h)
            continue;
        if (HRSRC r = ::FindResource(h, MAKEINTRESOURCE(nSoundID), "WAVE")) {
            entry.hResource = ::LoadResource(h, r);
            entry.nID = nSoundID;
            entry.pData = nullptr;
            return entry.hResource != nullptr;
        }
    }
    return FALSE;
}

void CAudio::Free(CEntry& entry) {
    if (entry.hResource)
        ::FreeResource(entry.hResource);
    entry = CEntry{};
}

CAudio::CEntry* CAudio::Find(UINT nSoundID) {
    for (CEntry& e : m_cache) {
        // The first empty entry ends the search, as none after it is in use.
        if (!e.hResource)
            return Load(e, nSoundID) ? &e : nullptr;
        if (e.nID == nSoundID)
            return &e;
    }
    // The cache is full: the sound used longest ago makes room. Nothing plays
    // now (Play has stopped it), so no entry in use is dropped.
    CEntry* oldest = &m_cache[0];
    for (CEntry& e : m_cache)
        if (e.nLastUse < oldest->nLastUse)
            oldest = &e;
    // Loaded on the side first, so a sound that cannot be found costs no cached one.
    CEntry fresh;
    if (!Load(fresh, nSoundID))
        return nullptr;
    Free(*oldest);
    *oldest = fresh;
    return oldest;
}

BOOL CAudio::Play(UINT nSoundID, BOOL bLoop) {
    if (m_bPlaying) {
        sndPlaySound(nullptr, 0);
        if (m_pCurrent)
            m_pCurrent->pData = nullptr; // the lock is released
        m_pCurrent = nullptr;
    }
    CEntry* e = Find(nSoundID);
    if (!e)
        return FALSE;
    e->pData = ::LockResource(e->hResource);
    // Preloaded sounds never played keep 0 and are therefore replaced first.
    e->nLastUse = ++m_nUses;
    if (!e->pData)
        return FALSE;
    const UINT flags = SND_ASYNC | SND_MEMORY | (bLoop ? SND_LOOP : 0);
    const BOOL ok = sndPlaySound(static_cast<LPCSTR>(e->pData), flags);
    if (ok) {
        m_bPlaying = TRUE;
        m_pCurrent = e;
    }
    return ok;
}

BOOL CAudio::Stop() {
    if (!m_bPlaying)
        return FALSE;
    const BOOL ok = sndPlaySound(nullptr, 0);
    if (m_pCurrent)
        m_pCurrent->pData = nullptr;
    m_bPlaying = FALSE;
    m_pCurrent = nullptr;
    return ok;
}

int CAudio::GetCachedCount() const {
    int n = 0;
    while (n < kCacheSize && m_cache[n].hResource)
        ++n;
    return n;
}

UINT CAudio::GetCachedID(int nEntry) const {
    return nEntry >= 0 && nEntry < kCacheSize ? m_cache[nEntry].nID : 0;
}
