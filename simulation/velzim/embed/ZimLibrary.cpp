#include "simulation/velzim/embed/ZimLibrary.h"

#include "platform/afx/win/afx_extension.h"
#include "platform/dll/dll.h"

// What ov_velzimres made of the library's resources.
extern "C" const PL_RESOURCE_IMAGE velzim_resource_image;

namespace {

AFX_EXTENSION_MODULE g_library;

HMODULE Start() {
    HMODULE self = nullptr;
    if (!GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&g_library), &self) ||
        !pl::dll::SetLibraryResources(self, velzim_resource_image) ||
        !AfxInitExtensionModule(g_library, self))
        return nullptr;
    // The chain keeps it for the program's life, as the library stays loaded.
    new CDynLinkLibrary(g_library);
    return self;
}

} // namespace

HMODULE ZimStartLibrary() {
    static const HMODULE self = Start();
    return self;
}
