/*
 * Turns window messages into virtual calls for a class that follows a socket. WindowProc
 * recognises a notification by its number, and CallHandler passes its error code and buffer to the
 * matching handler. The handlers here only log and return 0, so a derived class overrides just
 * those it needs.
 */
#include "connection/http/Inet.h"

#include "connection/http/InetMessages.h"
#include "connection/settings/netvcmn.h"
#include "platform/afx/afx_exception.h"

// Without the window no message could arrive, so a failed creation throws and no object comes into
// being.
CInet::CInet() {
    if (!CreateEx(0, AfxRegisterWndClass(0), "Inet notifications", 0, 0, 0, 0, 0, nullptr, nullptr))
        AfxThrowResourceException();
}

// The derived part is already gone here, so messages sent while the window is destroyed reach this
// class's handlers, not the overrides.
CInet::~CInet() {
    DestroyWindow();
}

int CInet::OnCommAbort(int, CNetBuffer*) {
    logNetvora("CInet::OnCommAbort()\n");
    return 0;
}
int CInet::OnCommAccept(int, CNetBuffer*) {
    logNetvora("CInet::OnCommAccept()\n");
    return 0;
}
int CInet::OnCommClose(int, CNetBuffer*) {
    logNetvora("CInet::OnCommClose()\n");
    return 0;
}
int CInet::OnCommConnect(int, CNetBuffer*) {
    logNetvora("CInet::OnCommConnect()\n");
    return 0;
}
int CInet::OnCommOutOfBand(int, CNetBuffer*) {
    logNetvora("CInet::OnCommOutOfBand()\n");
    return 0;
}
int CInet::OnCommReceive(int, CNetBuffer*) {
    logNetvora("CInet::OnCommReceive()\n");
    return 0;
}
int CInet::OnCommSend(int, CNetBuffer*) {
    logNetvora("CInet::OnCommSend()\n");
    return 0;
}
int CInet::OnCommTimeout(int, CNetBuffer*) {
    logNetvora("CInet::OnCommTimeout()\n");
    return 0;
}

int CInet::CallHandler(UINT id, int nErrorCode, CNetBuffer* pBuffer) {
    switch (id) {
    case INET_ABORT:
        return OnCommAbort(nErrorCode, pBuffer);
    case INET_SEND:
        return OnCommSend(nErrorCode, pBuffer);
    case INET_RECEIVE:
        return OnCommReceive(nErrorCode, pBuffer);
    case INET_OUT_OF_BAND:
        return OnCommOutOfBand(nErrorCode, pBuffer);
    case INET_CONNECT:
        return OnCommConnect(nErrorCode, pBuffer);
    case INET_CLOSE:
        return OnCommClose(nErrorCode, pBuffer);
    case INET_ACCEPT:
        return OnCommAccept(nErrorCode, pBuffer);
    case INET_TIMEOUT:
        return OnCommTimeout(nErrorCode, pBuffer);
    default:
        return 0;
    }
}

LRESULT CInet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Relies on the notifications being numbered without a gap, 1054 to 1061; a new one must lie
    // inside this range and get its own case in CallHandler. wParam carries the error code, lParam
    // the buffer pointer.
    if (message >= INET_ABORT && message <= INET_TIMEOUT)
        return CallHandler(message, static_cast<int>(wParam),
                           reinterpret_cast<CNetBuffer*>(lParam));
    if (message == INET_DISPATCH) {
        OnDispatch();
        return 0;
    }
    if (message == INET_WAKE)
        return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}
