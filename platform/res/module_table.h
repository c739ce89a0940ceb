#pragma once
// The modules the resource calls know: the program's own resources and every
// library LoadLibrary opened. Module handles are small integers.
#include "platform/base/windef.h"
#include "platform/res/pe_image.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pl::res {

// The program's own module handle (what a null module means).
HINSTANCE ProgramInstance();

// Installs the program's compiled-in resource image (a PE image made at build
// time). Returns false, and keeps what was there, when the image does not parse.
bool RegisterProgramResources(const BYTE* data, size_t size, std::string* error = nullptr);
// The same without a copy, for an image compiled into the program: its bytes
// must stay for as long as the program runs.
bool RegisterProgramResourcesInPlace(const BYTE* data, size_t size, std::string* error = nullptr);
// Tests start from no program resources.
void ResetProgramResources();

// Adds a module. `image` may be null (a code library without resources);
// `unload` runs when the last reference goes.
HINSTANCE AddModule(std::string hostPath, std::unique_ptr<PeImage> image, void* native,
                    std::function<void(void*)> unload);
// Gives a module that has none its resources; false when it has some already.
bool SetModuleImage(HINSTANCE h, std::unique_ptr<PeImage> image);
// A second load of the same path takes another reference; null when not loaded.
HINSTANCE FindLoadedModule(const std::string& hostPath);
void AddReference(HINSTANCE h);
// Drops one reference; false when the handle is not a loaded module.
bool ReleaseModule(HINSTANCE h);
// The native handle of a code library; null for resource-only modules.
void* NativeHandle(HINSTANCE h);
const PeImage* ImageOf(HINSTANCE h);
std::string PathOf(HINSTANCE h);

// The chain of extension libraries whose resources the framework's resource
// calls search after the resource handle's module. A module joins once.
void AddToResourceChain(HINSTANCE h);
void RemoveFromResourceChain(HINSTANCE h);
// The resource handle's module, then the chain.
std::vector<HINSTANCE> ResourceSearchOrder();

// The bytes of a resource, or an empty span when it does not exist.
std::span<const BYTE> ResourceBytes(HINSTANCE h, LPCSTR name, LPCSTR type);
// When p points into a loaded resource's data (what LockResource gave), the
// bytes from p to that resource's end; else an empty span. Calls that take a
// bare pointer to resource data bound their reads with it.
std::span<const BYTE> ResourceBytesFrom(const void* p);

} // namespace pl::res
