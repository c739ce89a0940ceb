#pragma once
// Whether a host answers: a TCP connection to it (or to the proxy or SOCKS
// server that the settings name), bounded by a time-out.
#include "connection/http/Inet.h"
#include "platform/net/afxsock.h"

#include <memory>

class CTestConnection : public CInet {
public:
    static constexpr UINT_PTR kGiveUpTimer = 1125;

    CTestConnection();
    ~CTestConnection() override;

    // TRUE when the connection is made within timeoutMs; FALSE with the
    // error in GetLastError otherwise.
    BOOL IsHostAvailable(LPCSTR host, UINT port, UINT timeoutMs);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<CSocket> m_pSocket;
};
