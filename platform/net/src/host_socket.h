#pragma once
// The host's socket calls, apart from the Winsock names that would clash with
// the host's headers. Failures answer -errno; addresses are IPv4 in network order.
#include <cstddef>
#include <cstdint>

namespace pl::net::os {

int OpenStream(); // a non-blocking descriptor, or -errno
void Close(int fd);
int Bind(int fd, uint32_t addr, uint16_t port);
int Connect(int fd, uint32_t addr, uint16_t port); // 0, -EINPROGRESS or -errno
long Send(int fd, const void* buf, size_t len, bool oob);
long Receive(int fd, void* buf, size_t len, bool oob, bool peek);
int Shutdown(int fd, int how); // how: 0 receive, 1 send, 2 both
int PendingError(int fd);      // SO_ERROR as a positive errno, 0 when none
// Without waiting: >0 data waits, 0 the peer closed, -EAGAIN nothing yet, other -errno.
long Probe(int fd);
bool ParseDotted(const char* text, uint32_t* addr);
// 0 and the first IPv4 address; 1 not found, 2 try again, 3 no recovery.
int Resolve(const char* name, uint32_t* addr);
// The poll events the message loop waits for.
short PollIn();
short PollOut();
short PollPri();
short PollHupErr();

} // namespace pl::net::os
