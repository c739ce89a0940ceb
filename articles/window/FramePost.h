#pragma once
// Posting an object to the frame, which owns it once the post is made; the
// object is freed here when there is no frame to post to.
#include <memory>

#include "platform/afx/win/afxwin.h"

template <class T> void PostToFrame(UINT nMsg, WPARAM wParam, T* pObject) {
    std::unique_ptr<T> object(pObject);
    CWnd* main = AfxGetMainWnd();
    if (main && main->m_hWnd &&
        main->PostMessage(nMsg, wParam, reinterpret_cast<LPARAM>(object.get())))
        object.release();
}
