#include "core/frame/EraglassDispatch.h"

BOOL CEraglassDispatch::AttachRunning() {
    CLSID clsid{};
    if (FAILED(::CLSIDFromString(L"{44BA2B97-D645-49D4-8E97-D54EEB99E67D}", &clsid)))
        return FALSE;
    IUnknown* unknown = nullptr;
    if (FAILED(::GetActiveObject(clsid, nullptr, &unknown)) || !unknown)
        return FALSE;
    void* dispatch = nullptr;
    const HRESULT hr = unknown->QueryInterface(IID_IDispatch, &dispatch);
    unknown->Release();
    if (FAILED(hr) || !dispatch)
        return FALSE;
    AttachDispatch(static_cast<LPDISPATCH>(dispatch), TRUE);
    return TRUE;
}

void CEraglassDispatch::SetViewString(LPCTSTR pszView) {
    SetProperty(1, VT_BSTR, pszView);
}

void CEraglassDispatch::Close() {
    try {
        InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    } catch (CException* e) {
        e->Delete();
    }
}
