// LoadLibrary family over the module table of the resource module.
#include "platform/dll/dll.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/fs/fileapi.h"
#include "platform/fs/path.h"
#include "platform/res/module_table.h"

#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193L
#endif

namespace pl::dll {

namespace {

// 512u << 20 is 536,870,912 bytes. A file of exactly this size still passes, since ReadFile
// refuses only what is larger.
constexpr size_t kMaxImage = 512u << 20; // larger files are no resource libraries of ours

// Opens the file at its end so that the first tellg gives the size before memory is reserved.
// tooLarge is written only when the limit is the reason for failure, so the caller must set it to
// false beforehand.
bool ReadFile(const std::string& path, std::vector<BYTE>* out, bool* tooLarge) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f)
        return false;
    const std::streamoff size = f.tellg();
    if (size < 0)
        return false;
    if (static_cast<unsigned long long>(size) > kMaxImage) {
        *tooLarge = true;
        return false;
    }
    out->resize(static_cast<size_t>(size));
    f.seekg(0);
    return static_cast<bool>(f.read(reinterpret_cast<char*>(out->data()), size));
}

// A file shorter than two bytes fails the read and counts as not MZ, which sends it on to the
// system loader.
bool StartsWithMz(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char sig[2] = {};
    return f.read(sig, 2) && sig[0] == 'M' && sig[1] == 'Z';
}

// A symbol of the library itself, not of one it depends on (dlsym also
// searches those).
void* OwnSymbol(void* native, const char* name) {
    void* sym = dlsym(native, name);
    if (!sym)
        return nullptr;
    struct link_map* map = nullptr;
    Dl_info info{};
    // The file that dladdr reports for the symbol must be the file of this handle. If a library
    // has no table but one of its dependencies does, dlsym finds the dependency's table, the two
    // names differ and the answer is null.
    if (dlinfo(native, RTLD_DI_LINKMAP, &map) != 0 || !map || !dladdr(sym, &info) ||
        !info.dli_fname || std::strcmp(info.dli_fname, map->l_name) != 0)
        return nullptr;
    return sym;
}

} // namespace

namespace {

// A code library's carried resources; false when it carries a damaged image.
bool CarriedImage(void* native, std::unique_ptr<PeImage>* image) {
    // Carrying nothing is a success that leaves *image null. A table with a null pointer, a zero
    // size or bytes that do not parse returns false. The final test looks at *image itself, so
    // callers must pass in an empty pointer.
    const auto* carried =
        static_cast<const PL_RESOURCE_IMAGE*>(OwnSymbol(native, "pl_resource_image"));
    if (!carried)
        return true;
    std::string why;
    if (carried->data && carried->size)
        *image =
            PeImage::Parse(std::vector<BYTE>(carried->data, carried->data + carried->size), &why);
    return *image != nullptr;
}

} // namespace

bool SetLibraryResources(HMODULE hModule, const PL_RESOURCE_IMAGE& image) {
    // The handle must stand for a module with a native library behind it; resource-only modules
    // are added without one and already have their image.
    if (!image.data || !image.size || !res::NativeHandle(hModule))
        return false;
    std::string why;
    auto parsed = PeImage::Parse(std::vector<BYTE>(image.data, image.data + image.size), &why);
    // Parsing comes first, so a damaged image returns false before the module is touched and a
    // later call can still succeed.
    return parsed && res::SetModuleImage(hModule, std::move(parsed));
}

// Returns one handle per loaded path and picks the reader by the file's first two bytes. On
// failure it returns null with the last error set: not found, unreadable or too large, or bad
// format.
HINSTANCE LoadLibraryFromHostPath(const std::string& hostPath) {
    // A repeated load gives the same handle and one more reference, so each successful load needs
    // its own FreeLibrary.
    if (HINSTANCE h = res::FindLoadedModule(hostPath)) {
        res::AddReference(h);
        return h;
    }
    // Opening the file first tells a missing file from a damaged one; a failed dlopen further down
    // is reported as a bad format.
    std::ifstream probe(hostPath, std::ios::binary);
    if (!probe) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    probe.close();
    if (StartsWithMz(hostPath)) {
        std::vector<BYTE> bytes;
        bool tooLarge = false;
        if (!ReadFile(hostPath, &bytes, &tooLarge)) {
            SetLastError(tooLarge ? ERROR_NOT_ENOUGH_MEMORY : ERROR_FILE_INVALID);
            return nullptr;
        }
        std::string why;
        auto image = PeImage::Parse(std::move(bytes), &why);
        if (!image) {
            SetLastError(ERROR_BAD_EXE_FORMAT);
            return nullptr;
        }
        // No native handle and no close function go with a resource-only module, which is why
        // GetProcAddress finds nothing in it.
        return res::AddModule(hostPath, std::move(image), nullptr, nullptr);
    }
    // RTLD_NOW makes an unresolved symbol fail here and not at some later call. RTLD_LOCAL keeps
    // the library's symbols from serving libraries loaded after it.
    void* native = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!native) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    std::unique_ptr<PeImage> image;
    if (!CarriedImage(native, &image)) {
        // Until AddModule receives the native handle nobody else holds it, so this early exit has
        // to close it.
        dlclose(native);
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    // The close function travels with the handle, so the module table can close the library when
    // its entry goes.
    return res::AddModule(hostPath, std::move(image), native, [](void* n) { dlclose(n); });
}

} // namespace pl::dll

namespace {

// Guards g_windowsNames, which maps a handle's value to the full Windows path it was loaded by.
// LoadLibrary fills it, FreeLibrary erases from it and the name provider reads it.
std::mutex g_namesLock;
std::map<uintptr_t, std::string> g_windowsNames;

// Registers the lookup once per process, however many threads load libraries. A handle without an
// entry, such as one loaded by host path, gets nullopt.
void InstallNameProvider() {
    static std::once_flag once;
    std::call_once(once, [] {
        pl::SetModuleFileNameProvider([](HMODULE h) -> std::optional<std::string> {
            if (!h)
                return std::nullopt; // the program itself
            std::lock_guard g(g_namesLock);
            auto it = g_windowsNames.find(HandleValue(h));
            if (it == g_windowsNames.end())
                return std::nullopt;
            return it->second;
        });
    });
}

} // namespace

HMODULE LoadLibrary(LPCSTR lpLibFileName) {
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Two forms of one name are needed: the host path opens the file, the full Windows path is
    // what GetModuleFileName later answers.
    const auto full = pl::FullWindowsPath(lpLibFileName);
    const auto host = pl::ToHostPath(lpLibFileName);
    if (!full || !host) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    HMODULE h = pl::dll::LoadLibraryFromHostPath(*host);
    if (h) {
        InstallNameProvider();
        std::lock_guard g(g_namesLock);
        // Loading the same file again under another spelling replaces the remembered name, since
        // the handle is the same.
        g_windowsNames[HandleValue(h)] = *full;
    }
    return h;
}

BOOL FreeLibrary(HMODULE hLibModule) {
    if (!pl::res::ReleaseModule(hLibModule)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Asked after the release: an empty path is taken to mean that the module has left the table.
    // While other references remain the path is still there and the name is kept.
    if (pl::res::PathOf(hLibModule).empty()) {
        std::lock_guard g(g_namesLock);
        g_windowsNames.erase(HandleValue(hLibModule));
    }
    return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    // Resource-only modules have no native handle and end here. So does ordinal 0, which as a
    // pointer is the same as a null name.
    void* native = pl::res::NativeHandle(hModule);
    if (!native || !lpProcName) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    const char* name = lpProcName;
    const uintptr_t v = reinterpret_cast<uintptr_t>(lpProcName);
    // MAKEINTRESOURCE puts a number where the pointer would be, so a value with nothing above its
    // low 16 bits is an ordinal and must not be read as a string.
    if ((v >> 16) == 0) {
        // By number: look the name up in the library's ordinal table.
        name = nullptr;
        // OwnSymbol keeps a dependency's table from answering: its numbers would name other
        // functions.
        const auto* table =
            static_cast<const PL_ORDINAL_ENTRY*>(pl::dll::OwnSymbol(native, "pl_ordinal_table"));
        for (; table && table->name; ++table)
            if (table->ordinal == static_cast<WORD>(v)) {
                // The number only yields a name; the address comes from the same dlsym call that
                // serves lookups by name.
                name = table->name;
                break;
            }
        if (!name) {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
    }
    void* sym = dlsym(native, name);
    if (!sym) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(sym);
}

BOOL GetModuleHandleEx(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule) {
    if (!phModule) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *phModule = nullptr;
    // A null name means the program, whatever the flags say.
    if (!lpModuleName) {
        *phModule = pl::res::ProgramInstance();
        return TRUE;
    }
    if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
        const auto host = pl::ToHostPath(lpModuleName);
        HMODULE h = host ? pl::res::FindLoadedModule(*host) : nullptr;
        if (!h) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return FALSE;
        }
        // Without the UNCHANGED_REFCOUNT flag the caller gets a reference of its own and must give
        // it back with FreeLibrary.
        if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT))
            pl::res::AddReference(h);
        *phModule = h;
        return TRUE;
    }
    Dl_info info{};
    // In this mode lpModuleName is an address inside a module and is not read as text.
    if (!dladdr(lpModuleName, &info) || !info.dli_fname) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    // RTLD_NOLOAD opens nothing new, but a successful call still adds a reference to the library.
    // Each path below must therefore close native or hand it to the module table.
    void* native = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_LOCAL);
    void* program = dlopen(nullptr, RTLD_NOW);
    // A null result counts as the program too, because the file name reported for the main program
    // need not open as a library.
    const bool isProgram = !native || native == program;
    if (program)
        dlclose(program);
    if (isProgram) {
        if (native)
            dlclose(native);
        *phModule = pl::res::ProgramInstance();
        return TRUE;
    }
    // The library stays open as long as its entry in the module table.
    const std::string path = info.dli_fname;
    if (HMODULE h = pl::res::FindLoadedModule(path)) {
        // The table's entry already holds the library open, so the reference taken above goes
        // back.
        dlclose(native);
        if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT))
            pl::res::AddReference(h);
        *phModule = h;
        return TRUE;
    }
    // First request for this library: its new entry takes over native, and with it the reference
    // that keeps the library loaded.
    std::unique_ptr<pl::PeImage> image;
    if (!pl::dll::CarriedImage(native, &image)) {
        dlclose(native);
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return FALSE;
    }
    *phModule = pl::res::AddModule(path, std::move(image), native, [](void* n) { dlclose(n); });
    return TRUE;
}
