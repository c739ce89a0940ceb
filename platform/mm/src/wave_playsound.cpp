// sndPlaySound and PlaySound: find the wave, parse it and hand it to the player.
#include "platform/fs/crt_io.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave.h"
#include "platform/mm/wave_out.h"
#include "platform/res/module_table.h"
#include "platform/res/resource.h"
#include "platform/user/winuser.h"

#include <cstdio>
#include <cstring>

namespace {

// Finds wave bytes in a resource, in memory or in a file, parses them and starts the player,
// falling back to a beep. PlaySound picks the source from the flags and passes the bytes to
// PlayBytes, which sleeps for the sound's length when the call is synchronous. An empty span or
// vector means that nothing was found. For memory outside resources the length is the RIFF size
// plus its 8-byte header, so the caller's block must really be that long.
std::span<const uint8_t> MemoryImage(const void* p) {
    // Resource data is bounded by its resource; other memory only by its RIFF header.
    auto span = pl::res::ResourceBytesFrom(p);
    if (!span.empty())
        return span;
    const uint8_t* b = static_cast<const uint8_t*>(p);
    if (std::memcmp(b, "RIFF", 4) != 0)
        return {};
    const uint32_t size = b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<uint32_t>(b[7]) << 24);
    return {b, static_cast<size_t>(size) + 8};
}

// A file that cannot be opened and an empty file both give an empty result, which PlaySound treats
// as not played.
std::vector<uint8_t> FileBytes(LPCSTR path) {
    std::vector<uint8_t> bytes;
    FILE* f = ov_fopen(path, "rb");
    if (!f)
        return bytes;
    uint8_t chunk[16384];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

bool PlayBytes(std::span<const uint8_t> bytes, std::string source, bool loop, bool async) {
    // Parsed before the player is touched, so bad data does not itself stop the current sound.
    auto wave = pl::mm::ParseWave(bytes);
    if (!wave)
        return false;
    auto sound = std::make_shared<pl::mm::Sound>();
    sound->source = std::move(source);
    sound->wave = std::move(*wave);
    sound->loop = loop;
    const uint32_t ms = sound->wave.DurationMs();
    pl::mm::Play(sound);
    // A synchronous sound returns when it has played; a looped one cannot be synchronous.
    if (!async && !loop)
        Sleep(ms);
    return true;
}

std::string ResourceName(LPCSTR name) {
    // An integer id is carried in the pointer value and must not be read as a string; id 101
    // becomes "resource 101".
    if (IS_INTRESOURCE(name))
        return "resource " + std::to_string(reinterpret_cast<uintptr_t>(name));
    return std::string("resource ") + name;
}

} // namespace

BOOL PlaySound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) {
    if (!pszSound || (fdwSound & SND_PURGE)) {
        pl::mm::StopPlaying();
        return TRUE;
    }
    // A busy player refuses the request outright, without the fallback beep.
    if ((fdwSound & SND_NOSTOP) && pl::mm::IsPlaying())
        return FALSE;
    const bool loop = (fdwSound & SND_LOOP) != 0;
    const bool async = (fdwSound & SND_ASYNC) != 0 || loop;
    bool played = false;
    // SND_RESOURCE has several bits and shares one with SND_MEMORY, so it is compared whole and
    // tested first; otherwise a resource name would be read as a wave image.
    if ((fdwSound & SND_RESOURCE) == SND_RESOURCE) {
        auto bytes = pl::res::ResourceBytes(hmod, pszSound, "WAVE");
        played = !bytes.empty() && PlayBytes(bytes, ResourceName(pszSound), loop, async);
    } else if (fdwSound & SND_MEMORY) {
        auto bytes = MemoryImage(pszSound);
        played = !bytes.empty() && PlayBytes(bytes, "memory", loop, async);
    } else if (!(fdwSound & SND_ALIAS)) {
        auto bytes = FileBytes(pszSound);
        played = !bytes.empty() && PlayBytes(bytes, std::string("file ") + pszSound, loop, async);
    }
    // The system's sound names all come down to the default beep here.
    if (!played && !(fdwSound & SND_NODEFAULT)) {
        MessageBeep(MB_OK);
        return (fdwSound & SND_ALIAS) ? TRUE : FALSE;
    }
    return played ? TRUE : FALSE;
}

// The mask keeps only these flags, so the name is taken as a memory image or a file path, never as
// a resource or an alias.
BOOL sndPlaySound(LPCSTR lpszSound, UINT fuSound) {
    return PlaySound(lpszSound, nullptr,
                     fuSound & (SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP | SND_NOSTOP));
}
