#pragma once
// Extension libraries: a code library that uses the program's framework and
// lends the framework its own resources. Its start calls
// AfxInitExtensionModule with its module handle and makes a CDynLinkLibrary,
// which puts the library into the chain that the framework's resource calls
// (LoadBitmap, dialog templates, strings) search after the program.
#include "platform/afx/win/afx_cmdtarget.h"

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr;
};

// FALSE for a null module handle (the library's start then fails).
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Takes the library out of the chain and deletes its CDynLinkLibrary objects.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// The module that holds a resource: the resource handle's module first, then
// the extension libraries in the order they joined the chain. The resource
// handle when none holds it (so that the failing call reports as before).
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);

class CDynLinkLibrary : public CCmdTarget {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
};
