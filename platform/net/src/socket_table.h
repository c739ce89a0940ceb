#pragma once
// The layer's sockets: our handle, the host descriptor, and what
// WSAAsyncSelect asked for and has already said.
#include "platform/net/winsock.h"

#include <string>

namespace pl::net {

struct Socket {
    int fd = -1;
    HWND hwnd = nullptr;
    UINT msg = 0;
    long events = 0;
    int pollSource = 0;
    bool connecting = false; // a connect started and not yet reported
    bool connected = false;
    bool readArmed = true;   // FD_READ may be said (again after a receive)
    bool writeArmed = false; // FD_WRITE may be said (after a send that would block)
    bool closeSaid = false;
    bool oobArmed = true;
    bool acceptArmed = true;
};

Socket* Find(SOCKET s);
SOCKET Open();              // a new non-blocking IPv4 stream socket
bool CloseSocket(SOCKET s); // stops its events and closes it
// errno as a Winsock error number.
int WsaError(int err);
void SetError(int wsaError);

// The host calls behind CAsyncSocket, each setting WSAGetLastError on failure.
bool Bind(SOCKET s, ULONG addr, UINT port);
bool Connect(SOCKET s, ULONG addr, UINT port);
int Send(SOCKET s, const void* buf, int len, int flags);
int Receive(SOCKET s, void* buf, int len, int flags);
bool Shutdown(SOCKET s, int how);

} // namespace pl::net
