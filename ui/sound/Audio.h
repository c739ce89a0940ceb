#pragma once
// The wave player of the interface sounds: WAVE resources kept loaded in a
// cache of 100 and played from memory, one at a time.
#include "core/app/WavePlayer.h"
#include "platform/afx/afx.h"

class CAudio : public CObject, public IWavePlayer {
public:
    enum { kCacheSize = 100 };

    // Loads the sounds 9026 to 9030 into the first entries.
    CAudio();
    ~CAudio() override;
    CAudio(const CAudio&) = delete;
    CAudio& operator=(const CAudio&) = delete;

    // Stops what plays, then plays the sound from the cache (loading it on
    // first use); FALSE when it is in no module or cannot be played.
    BOOL Play(UINT nSoundID, BOOL bLoop) override;
    // FALSE when nothing was started; else stops it and answers the stop's result.
    BOOL Stop() override;

    // How many entries hold a sound, and the number in an entry (0 when empty).
    int GetCachedCount() const;
    UINT GetCachedID(int nEntry) const;

protected:
    struct CEntry {
        HGLOBAL hResource = nullptr;
        void* pData = nullptr;
        UINT nID = 0;
        ULONG nLastUse = 0;
    };
    // The entry of the sound, loading it when needed; NULL when it is in no module.
    CEntry* Find(UINT nSoundID);
    static BOOL Load(CEntry& entry, UINT nSoundID);
    static void Free(CEntry& entry);

    CEntry m_cache[kCacheSize];
    BOOL m_bPlaying = FALSE;
    CEntry* m_pCurrent = nullptr;
    ULONG m_nUses = 0;
};
