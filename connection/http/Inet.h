#pragma once
// The hidden window that consumes socket notifications: one virtual handler
// for each kind, called with the notification's error code and buffer.
#include "platform/afx/win/afxwin.h"

class CNetBuffer;

class CInet : public CWnd {
public:
    CInet();
    ~CInet() override;

    virtual int OnCommAbort(int nErrorCode, CNetBuffer* pBuffer);
    virtual int OnCommAccept(int nErrorCode, CNetBuffer* pBuffer);
    virtual int OnCommClose(int nErrorCode, CNetBuffer* pBuffer);
    virtual int OnCommConnect(int nErrorCode, CNetBuffer* pBuffer);
    virtual int OnCommOutOfBand(int nErrorCode, CNetBuffer* pBuffer);
    virtual int OnCommReceive(int nErrorCode, CNetBuffer* pBuffer);
    virtual int OnCommSend(int nErrorCode, CNetBuffer* pBuffer);
    virtual int OnCommTimeout(int nErrorCode, CNetBuffer* pBuffer);

    // The socket queued a notification for this consumer.
    virtual void OnNotificationQueued() {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Message INET_DISPATCH.
    virtual void OnDispatch() {}
    // Calls the handler of a notification by its number; 0 for other numbers.
    int CallHandler(UINT id, int nErrorCode, CNetBuffer* pBuffer);
};
