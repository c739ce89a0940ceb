// The module table and the FindResource family.
#include "platform/res/module_table.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/res/resource.h"

namespace pl::res {

namespace {

// Library handles count up from just after the program's, so 0 stays free to mean "no module
// given".
constexpr uintptr_t kProgramHandle = 0x10;
constexpr uintptr_t kFirstLibrary = 0x11;

// One loaded module. It starts with one reference, which belongs to whoever added it.
struct Module {
    std::string path;
    std::unique_ptr<PeImage> image;
    void* native = nullptr;
    std::function<void(void*)> unload;
    int refs = 1;
};

// What an HRSRC stands for: a module's number and an index into its resource list. A module of 0
// marks a handle whose resource is gone.
struct ResHandle {
    uintptr_t module = 0;
    size_t index = 0;
};

// The state shared by the calls in this file. Get, Forget and Resolve do not lock, so callers take
// the lock first and hold it while they use the pointers they get back.
struct Table {
    std::recursive_mutex lock;
    std::map<uintptr_t, std::unique_ptr<Module>> modules;
    uintptr_t next = kFirstLibrary;
    std::vector<ResHandle> handles; // HRSRC n is handles[n - 1]
    // The way back from a resource to its HRSRC, so that finding the same resource again gives the
    // same handle and the handle list does not grow.
    std::map<std::pair<uintptr_t, size_t>, uintptr_t> handleOf;
    uintptr_t resourceHandle = kProgramHandle;
    std::vector<uintptr_t> chain; // extension libraries, first joined first

    // The program's module exists from the start, without an image, so code that sets or clears
    // its image need not test for it.
    Table() { modules[kProgramHandle] = std::make_unique<Module>(); }

    // Null stands for the program's module; a number that is not in the table gives a null
    // pointer.
    Module* Get(HINSTANCE h) {
        uintptr_t v = HandleValue(h);
        if (v == 0)
            v = kProgramHandle;
        auto it = modules.find(v);
        return it == modules.end() ? nullptr : it->second.get();
    }
    // Retires the HRSRCs of one module. The slots are emptied, not removed, because a handle is a
    // position: taking out slot 2 would make HRSRC 4 mean another resource.
    void Forget(uintptr_t module) {
        for (auto it = handleOf.begin(); it != handleOf.end();) {
            if (it->first.first == module) {
                handles[it->second - 1].module = 0;
                it = handleOf.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Turns an HRSRC into its resource, or null for 0, a number never given out, or a retired
    // handle. The results point into the module's image and last only as long as that image.
    const PeResource* Resolve(uintptr_t hrsrc, const PeImage** image) {
        if (hrsrc == 0 || hrsrc > handles.size())
            return nullptr;
        const ResHandle& r = handles[hrsrc - 1];
        auto it = modules.find(r.module);
        if (r.module == 0 || it == modules.end() || !it->second->image)
            return nullptr;
        *image = it->second->image.get();
        return &(*image)->Resources()[r.index];
    }
};

Table& T() {
    static Table* table = new Table; // lives to the end, past static destructors
    return *table;
}

} // namespace

HINSTANCE ProgramInstance() {
    return MakeHandle<HINSTANCE>(kProgramHandle);
}

namespace {
// An image that failed to parse arrives here as null and is turned away before anything changes,
// so the old resources stay in use.
bool SetProgramImage(std::unique_ptr<PeImage> image) {
    if (!image)
        return false;
    Table& t = T();
    std::lock_guard g(t.lock);
    // Old handles hold indices into the old resource list, so they must be retired before the new
    // image takes its place.
    t.Forget(kProgramHandle);
    t.modules[kProgramHandle]->image = std::move(image);
    return true;
}
} // namespace

bool RegisterProgramResources(const BYTE* data, size_t size, std::string* error) {
    return SetProgramImage(PeImage::Parse(std::vector<BYTE>(data, data + size), error));
}

bool RegisterProgramResourcesInPlace(const BYTE* data, size_t size, std::string* error) {
    return SetProgramImage(PeImage::ParseInPlace(std::span<const BYTE>(data, size), error));
}

// Clears the program's image and points the resource handle back at the program; loaded libraries
// and the chain stay as they are.
void ResetProgramResources() {
    Table& t = T();
    std::lock_guard g(t.lock);
    t.Forget(kProgramHandle);
    t.modules[kProgramHandle]->image.reset();
    t.resourceHandle = kProgramHandle;
}

// Does not look for an entry with the same path; a caller that wants to share one asks
// FindLoadedModule first. Numbers are not reused, so a handle kept after its module was released
// does not come to mean a later one.
HINSTANCE AddModule(std::string hostPath, std::unique_ptr<PeImage> image, void* native,
                    std::function<void(void*)> unload) {
    Table& t = T();
    std::lock_guard g(t.lock);
    auto m = std::make_unique<Module>();
    m->path = std::move(hostPath);
    m->image = std::move(image);
    m->native = native;
    m->unload = std::move(unload);
    const uintptr_t h = t.next++;
    t.modules[h] = std::move(m);
    return MakeHandle<HINSTANCE>(h);
}

bool SetModuleImage(HINSTANCE h, std::unique_ptr<PeImage> image) {
    Table& t = T();
    std::lock_guard g(t.lock);
    Module* m = HandleValue(h) == kProgramHandle ? nullptr : t.Get(h);
    // An image is set once and not replaced, since existing HRSRCs are indices into its resource
    // list.
    if (!m || m->image || !image)
        return false;
    m->image = std::move(image);
    return true;
}

// Only looks: the count is left alone, so a caller that keeps the handle must call AddReference
// itself. Paths are compared exactly, case included.
HINSTANCE FindLoadedModule(const std::string& hostPath) {
    Table& t = T();
    std::lock_guard g(t.lock);
    for (const auto& [h, m] : t.modules)
        if (h != kProgramHandle && m->path == hostPath)
            return MakeHandle<HINSTANCE>(h);
    return nullptr;
}

void AddReference(HINSTANCE h) {
    Table& t = T();
    std::lock_guard g(t.lock);
    if (Module* m = t.Get(h))
        ++m->refs;
}

// The program's module, null and unknown handles give false. While other references remain, only
// the count changes and the result is true.
bool ReleaseModule(HINSTANCE h) {
    Table& t = T();
    // Takes the module out of the table so that its unload function and the freeing of its image
    // happen after the lock is released.
    std::unique_ptr<Module> gone;
    {
        std::lock_guard g(t.lock);
        const uintptr_t v = HandleValue(h);
        auto it = t.modules.find(v);
        if (v == kProgramHandle || it == t.modules.end())
            return false;
        if (--it->second->refs > 0)
            return true;
        // Nothing in the table may still name the module once it is erased: its HRSRCs are retired
        // here, and the resource handle and the chain are cleaned below.
        t.Forget(v);
        gone = std::move(it->second);
        t.modules.erase(it);
        if (t.resourceHandle == v)
            t.resourceHandle = kProgramHandle;
        std::erase(t.chain, v);
    }
    if (gone->unload)
        gone->unload(gone->native);
    return true;
}

void* NativeHandle(HINSTANCE h) {
    Table& t = T();
    std::lock_guard g(t.lock);
    Module* m = t.Get(h);
    return m ? m->native : nullptr;
}

// The pointer stays owned by the table and is good only until the module is released or its image
// goes.
const PeImage* ImageOf(HINSTANCE h) {
    Table& t = T();
    std::lock_guard g(t.lock);
    Module* m = t.Get(h);
    return m ? m->image.get() : nullptr;
}

std::string PathOf(HINSTANCE h) {
    Table& t = T();
    std::lock_guard g(t.lock);
    Module* m = t.Get(h);
    return m ? m->path : std::string();
}

void AddToResourceChain(HINSTANCE h) {
    Table& t = T();
    std::lock_guard g(t.lock);
    const uintptr_t v = HandleValue(h);
    // Null, unknown modules and repeats are ignored, so a module keeps the place it had when it
    // first joined.
    if (v && t.modules.count(v) && std::find(t.chain.begin(), t.chain.end(), v) == t.chain.end())
        t.chain.push_back(v);
}

void RemoveFromResourceChain(HINSTANCE h) {
    Table& t = T();
    std::lock_guard g(t.lock);
    std::erase(t.chain, HandleValue(h));
}

std::vector<HINSTANCE> ResourceSearchOrder() {
    Table& t = T();
    std::lock_guard g(t.lock);
    std::vector<HINSTANCE> order{MakeHandle<HINSTANCE>(t.resourceHandle)};
    for (uintptr_t m : t.chain)
        order.push_back(MakeHandle<HINSTANCE>(m));
    return order;
}

// Goes through the public calls, so a missing module, type or name gives an empty span and leaves
// the last error set. The span points into the module's image and must not be used after the
// module is released.
std::span<const BYTE> ResourceBytes(HINSTANCE h, LPCSTR name, LPCSTR type) {
    HRSRC r = FindResource(h, name, type);
    if (!r)
        return {};
    const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(h, r)));
    return p ? std::span<const BYTE>(p, SizeofResource(h, r)) : std::span<const BYTE>();
}

// Searches the images for the resource that holds p. For p 30 bytes into a resource of 100 the
// span has 70 bytes; a pointer just past the end does not count as inside.
std::span<const BYTE> ResourceBytesFrom(const void* p) {
    auto& t = T();
    std::lock_guard g(t.lock);
    const BYTE* q = static_cast<const BYTE*>(p);
    for (const auto& [handle, module] : t.modules) {
        if (!module->image)
            continue;
        for (const PeResource& r : module->image->Resources()) {
            const BYTE* begin = module->image->Data(r);
            if (q >= begin && q < begin + r.size)
                return std::span<const BYTE>(q, static_cast<size_t>(begin + r.size - q));
        }
    }
    return {};
}

} // namespace pl::res

using pl::res::T;

// Takes the first resource of that type and name, unless one has exactly the language asked for.
// With 0x409 and then 0x407 stored, asking for 0x407 gives the second, and asking for 0x40C falls
// back to the first.
HRSRC FindResourceEx(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
    auto& t = T();
    std::lock_guard g(t.lock);
    auto* m = t.Get(hModule);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!m->image || !lpType || !lpName) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const pl::ResKey type = pl::ResKey::FromArgument(lpType);
    const pl::ResKey name = pl::ResKey::FromArgument(lpName);
    const auto& all = m->image->Resources();
    int best = -1;
    // Lets the error tell a type that is absent from a type that lacks only this name.
    bool typeSeen = false;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!(all[i].type == type))
            continue;
        typeSeen = true;
        if (!(all[i].name == name))
            continue;
        if (best < 0 || all[i].language == wLanguage)
            best = static_cast<int>(i);
    }
    if (best < 0) {
        SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    // Null becomes the program's number before the key is made, so both ways of naming the program
    // share one HRSRC.
    const uintptr_t module = HandleValue(hModule) ? HandleValue(hModule) : pl::res::kProgramHandle;
    auto key = std::make_pair(module, static_cast<size_t>(best));
    auto it = t.handleOf.find(key);
    if (it != t.handleOf.end())
        return MakeHandle<HRSRC>(it->second);
    t.handles.push_back({module, static_cast<size_t>(best)});
    // Taken after the push, so the first handle is 1 and a valid one is never null.
    const uintptr_t h = t.handles.size();
    t.handleOf[key] = h;
    return MakeHandle<HRSRC>(h);
}

// Asks for language 0: a neutral resource wins if there is one, else the first stored. Type and
// name trade places in the call.
HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    return FindResourceEx(hModule, lpType, lpName, 0);
}

// Copies nothing: it checks that the handle still resolves and gives back the same number as an
// HGLOBAL, which LockResource resolves again.
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
    (void)hModule; // the resource handle already names its module
    auto& t = T();
    std::lock_guard g(t.lock);
    const pl::PeImage* image = nullptr;
    if (!t.Resolve(HandleValue(hResInfo), &image)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(HandleValue(hResInfo));
}

// The const is cast away only to fit the Win32 signature. The bytes are the image's own, shared by
// everyone who locks the resource, and must not be written to.
LPVOID LockResource(HGLOBAL hResData) {
    auto& t = T();
    std::lock_guard g(t.lock);
    const pl::PeImage* image = nullptr;
    const pl::PeResource* r = t.Resolve(reinterpret_cast<uintptr_t>(hResData), &image);
    return r ? const_cast<BYTE*>(image->Data(*r)) : nullptr;
}

// Gives 0 for a handle that does not resolve, which looks the same as an empty resource.
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    (void)hModule;
    auto& t = T();
    std::lock_guard g(t.lock);
    const pl::PeImage* image = nullptr;
    const pl::PeResource* r = t.Resolve(HandleValue(hResInfo), &image);
    return r ? static_cast<DWORD>(r->size) : 0;
}

BOOL FreeResource(HGLOBAL hResData) {
    (void)hResData; // resources stay mapped as long as their module
    // In Win32, FALSE is this call's success value.
    return FALSE;
}

HINSTANCE AfxGetResourceHandle() {
    auto& t = T();
    std::lock_guard g(t.lock);
    return MakeHandle<HINSTANCE>(t.resourceHandle);
}

// Null selects the program's own resources. The handle is stored without a check or a new
// reference; releasing that module sets it back to the program.
void AfxSetResourceHandle(HINSTANCE hInstResource) {
    auto& t = T();
    std::lock_guard g(t.lock);
    t.resourceHandle =
        HandleValue(hInstResource) ? HandleValue(hInstResource) : pl::res::kProgramHandle;
}
