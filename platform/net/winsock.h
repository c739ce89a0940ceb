#pragma once
// Windows Sockets 1.1 as the transfer library uses it: stream sockets over
// IPv4, non-blocking by WSAAsyncSelect, whose events arrive as window messages
// through the message loop, and the Winsock error numbers.
#include "platform/base/windef.h"

#include <cstdint>

typedef UINT_PTR SOCKET;
#define INVALID_SOCKET (static_cast<SOCKET>(~0))
#define SOCKET_ERROR (-1)

#define AF_INET 2
#define PF_INET AF_INET
#define SOCK_STREAM 1
#define IPPROTO_TCP 6
#define INADDR_ANY 0x00000000UL
#define INADDR_NONE 0xffffffffUL

// Events of WSAAsyncSelect.
#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20

#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2

#define WSAMAKESELECTREPLY(event, error) MAKELONG(event, error)
#define WSAGETSELECTEVENT(lParam) LOWORD(lParam)
#define WSAGETSELECTERROR(lParam) HIWORD(lParam)

#define WSABASEERR 10000
#define WSAEINTR 10004L
#define WSAEBADF 10009L
#define WSAEACCES 10013L
#define WSAEFAULT 10014L
#define WSAEINVAL 10022L
#define WSAEMFILE 10024L
#define WSAEWOULDBLOCK 10035L
#define WSAEINPROGRESS 10036L
#define WSAEALREADY 10037L
#define WSAENOTSOCK 10038L
#define WSAEDESTADDRREQ 10039L
#define WSAEMSGSIZE 10040L
#define WSAEPROTOTYPE 10041L
#define WSAENOPROTOOPT 10042L
#define WSAEPROTONOSUPPORT 10043L
#define WSAESOCKTNOSUPPORT 10044L
#define WSAEOPNOTSUPP 10045L
#define WSAEPFNOSUPPORT 10046L
#define WSAEAFNOSUPPORT 10047L
#define WSAEADDRINUSE 10048L
#define WSAEADDRNOTAVAIL 10049L
#define WSAENETDOWN 10050L
#define WSAENETUNREACH 10051L
#define WSAENETRESET 10052L
#define WSAECONNABORTED 10053L
#define WSAECONNRESET 10054L
#define WSAENOBUFS 10055L
#define WSAEISCONN 10056L
#define WSAENOTCONN 10057L
#define WSAESHUTDOWN 10058L
#define WSAETIMEDOUT 10060L
#define WSAECONNREFUSED 10061L
#define WSAEHOSTDOWN 10064L
#define WSAEHOSTUNREACH 10065L
#define WSASYSNOTREADY 10091L
#define WSAVERNOTSUPPORTED 10092L
#define WSANOTINITIALISED 10093L
#define WSAHOST_NOT_FOUND 11001L
#define WSATRY_AGAIN 11002L
#define WSANO_RECOVERY 11003L
#define WSANO_DATA 11004L

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
typedef WSADATA* LPWSADATA;

// Byte order of the network (most significant first).
inline uint16_t htons(uint16_t v) {
    return static_cast<uint16_t>((v >> 8) | (v << 8));
}
inline uint16_t ntohs(uint16_t v) {
    return htons(v);
}
inline uint32_t htonl(uint32_t v) {
    return __builtin_bswap32(v);
}
inline uint32_t ntohl(uint32_t v) {
    return __builtin_bswap32(v);
}

int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int iError);
// TRUE while a blocking call (CSocket's) runs on this thread.
BOOL WSAIsBlocking();
// Asks for the events in lEvent as message wMsg to hWnd (wParam the socket,
// lParam WSAMAKESELECTREPLY); 0 stops them. Makes the socket non-blocking.
// As in Winsock, FD_READ comes again only after a receive, FD_WRITE after a
// send that would block, FD_CONNECT and FD_CLOSE once.
int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT wMsg, long lEvent);
// The first IPv4 address of a host name or dotted address, in network order,
// as gethostbyname's first entry; INADDR_NONE and the error (WSAHOST_NOT_FOUND,
// WSATRY_AGAIN, ...) in WSAGetLastError when it has none.
ULONG WSAGetHostAddress(LPCSTR name);
// A dotted address in network order; INADDR_NONE when the text is none.
ULONG inet_addr(LPCSTR cp);
