#include "program/frame/EraglassDispatch.h"

BOOL CEraglassDispatch::AttachRunning() {
    // The layer's driver takes the running object of the class.
    return CreateDispatch(CLSID_Eraglass);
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
