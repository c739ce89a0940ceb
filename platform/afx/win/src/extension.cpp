// Extension libraries and the resource chain they join.
#include "platform/afx/win/afx_extension.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/res/module_table.h"
#include "platform/res/resource.h"

// Tracks the live CDynLinkLibrary objects in one process-wide list and keeps their resource
// modules in the chain that resource lookups search. AfxInitExtensionModule fills the state that
// the constructor copies its handles from, so it has to run first. AfxTermExtensionModule deletes
// the objects of that module, and each destructor takes itself off the list.
IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

namespace {

struct Libraries {
    std::mutex lock;
    std::vector<CDynLinkLibrary*> all;
};

Libraries& L() {
    static Libraries* libraries = new Libraries; // outlives static destructors
    return *libraries;
}

} // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (!hModule)
        return FALSE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
    (void)bAll;
    if (!state.bInitialized)
        return;
    // Matches are collected under the lock and deleted after it is released, because the
    // destructor takes the same non-recursive mutex and would deadlock. The objects must come from
    // new.
    std::vector<CDynLinkLibrary*> gone;
    {
        Libraries& l = L();
        std::lock_guard g(l.lock);
        for (CDynLinkLibrary* p : l.all)
            if (p->m_hModule == state.hModule)
                gone.push_back(p);
    }
    for (CDynLinkLibrary* p : gone)
        delete p;
    state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
    Libraries& l = L();
    std::lock_guard g(l.lock);
    l.all.push_back(this);
    pl::res::AddToResourceChain(m_hResource);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    Libraries& l = L();
    std::lock_guard g(l.lock);
    std::erase(l.all, this);
    // Two libraries may share one resource module; it leaves the chain only when the last of them
    // goes.
    if (std::none_of(l.all.begin(), l.all.end(),
                     [this](CDynLinkLibrary* p) { return p->m_hResource == m_hResource; }))
        pl::res::RemoveFromResourceChain(m_hResource);
}

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
    const std::vector<HINSTANCE> order = pl::res::ResourceSearchOrder();
    // The failed probes would otherwise overwrite the caller's last error.
    const DWORD saved = GetLastError();
    for (HINSTANCE m : order)
        if (FindResource(m, lpszName, lpszType)) {
            SetLastError(saved);
            return m;
        }
    SetLastError(saved);
    // With no match the first module is returned, so the result does not prove that the resource
    // exists. The search order must not be empty.
    return order.front();
}
