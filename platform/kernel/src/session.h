#pragma once
// The user's session: what the program's processes share with each other.
// Each process that serves (its user-interface thread) listens on a socket of
// its own in a private runtime folder; a request is one packet on a connection
// of its own, answered by one packet. Both ends check that the other runs as
// this user (the folder's owner and mode, the socket file's owner, the peer's
// credentials). A socket whose process died is found refused and removed.
#include "platform/base/windef.h"
#include "platform/kernel/src/wire.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pl::session {

// $XDG_RUNTIME_DIR/ov01k7ms, else /tmp/ov01k7ms-<uid>, made 0700 when missing.
// Empty (and one line on stderr) when it cannot be had safely: not a folder, a
// link, another user's, or open to others.
const std::string& Folder();
// Whether path is a folder that only this user can enter; why says what is wrong.
bool IsPrivateFolder(const std::string& path, std::string* why);
// A regular file of this user in the folder, made 0600 when missing; -1 when
// there is no folder or the name is a link or someone else's.
int OpenPrivateFile(const std::string& name);

// Request numbers; each module that answers requests owns a range.
enum Op : uint16_t {
    kPing = 1,
    kUserFirst = 0x100,
    kOleFirst = 0x200,
};

// Answers one request: reads it from request, writes the answer to reply.
// False refuses a malformed or unwanted request.
using Handler = std::function<bool(Reader& request, Writer& reply)>;
void SetHandler(uint16_t op, Handler handler);

// Starts listening; the calling thread is the one that serves. False without a folder.
bool Listen();
bool Listening();
// Readable when requests wait (for the message loop's poll set); -1 when not listening.
int ServeFd();
// Answers every request that waits now, on the serving thread; never blocks.
void ServePending();
// Whether the calling thread is the serving one.
bool OnServingThread();
// The socket of this process ("" before Listen).
std::string OwnSocket();

struct Peer {
    std::string path;
    DWORD pid = 0;
};
// The sockets of the user's other processes (not probed: a dead one fails its call).
std::vector<Peer> Peers();
std::optional<Peer> PeerOf(DWORD pid);

enum class Status { Ok, Gone, TimedOut, Refused, Failed };
// Sends a request and waits at most timeoutMs of real time for the answer,
// serving this process's own requests meanwhile when on the serving thread (so
// two processes calling each other do not lock). Gone: the peer is not there
// or died before answering; Refused: not this user's; Failed: it refused the request.
Status Call(const Peer& peer, uint16_t op, const Bytes& request, Bytes* reply, DWORD timeoutMs);
// Sends a request that gets no answer.
Status Post(const Peer& peer, uint16_t op, const Bytes& request);

// Answers one request packet as the serving loop does; true when the request
// wants the answer that is then in reply. (The fuzzer's way in.)
bool AnswerPacket(const uint8_t* packet, size_t size, Bytes& reply);

// Milliseconds of the host's monotonic clock (cross-process waits are in real time).
uint64_t HostMs();

} // namespace pl::session
