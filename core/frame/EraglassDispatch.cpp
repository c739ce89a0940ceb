/*
 * Drives an already running automation server: AttachRunning finds it and takes its dispatch
 * interface, through which the other methods set a property or invoke a method.
 */
#include "core/frame/EraglassDispatch.h"

BOOL CEraglassDispatch::AttachRunning() {
    IUnknown* unknown = nullptr;
    if (FAILED(::GetActiveObject(CLSID_Eraglass, nullptr, &unknown)) || !unknown)
        return FALSE;
    void* dispatch = nullptr;
    const HRESULT hr = unknown->QueryInterface(IID_IDispatch, &dispatch);
    unknown->Release();
    if (FAILED(hr) || !dispatch)
        return FALSE;
    // TRUE makes the wrapper release the interface later, so the reference gained from
    // QueryInterface is not released here.
    AttachDispatch(static_cast<LPDISPATCH>(dispatch), TRUE);
    return TRUE;
}

void CEraglassDispatch::SetViewString(LPCTSTR pszView) {
    SetProperty(1, VT_BSTR, pszView);
}

void CEraglassDispatch::Close() {
    // A failed call is dropped, so closing does not pass an MFC exception to the caller.
    try {
        InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    } catch (CException* e) {
        e->Delete();
    }
}
