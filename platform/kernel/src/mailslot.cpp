// Mailslots over datagram sockets in the session folder.
#include "platform/kernel/mailslot.h"

#include "platform/kernel/kernel_object.h"
#include "platform/kernel/src/session.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Upper limit in bytes for one message, whatever limit the slot itself has: 65536 bytes pass,
// 65537 are refused.
constexpr size_t kLargest = 64 * 1024;

// "\\.\mailslot\Maker\slot" -> <session folder>/mailslot.maker.slot, or "".
std::string SocketPath(LPCSTR name) {
    static const char kPrefix[] = "\\\\.\\mailslot\\";
    const size_t prefix = sizeof kPrefix - 1;
    // The prefix is matched without regard to case, and at least one character must follow it.
    if (!name || std::strlen(name) <= prefix || strncasecmp(name, kPrefix, prefix) != 0)
        return "";
    std::string tail;
    // Lower-casing lets names that differ only in case reach the same socket. Backslash and dot
    // both become a dot, and other punctuation, a slash included, is refused, so the name stays a
    // single file name inside the session folder.
    for (const char* p = name + prefix; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c) || c == '-' || c == '_')
            tail += static_cast<char>(std::tolower(c));
        else if (c == '\\' || c == '.')
            tail += '.';
        else
            return "";
    }
    const std::string& folder = pl::session::Folder();
    // Two separators in a row, such as a doubled backslash, give ".." and are refused as well.
    if (folder.empty() || tail.find("..") != std::string::npos)
        return "";
    return folder + "/mailslot." + tail;
}

// Fails when the path and its terminating zero do not fit into sun_path; a cut path would name a
// different socket.
bool FillAddress(const std::string& path, sockaddr_un& a) {
    a = {};
    a.sun_family = AF_UNIX;
    if (path.size() >= sizeof a.sun_path)
        return false;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Binds the reader's socket. A slot left by a reader that died refuses a
// connect: it is taken over.
DWORD Bind(int fd, const sockaddr_un& a, const std::string& path) {
    const auto* address = reinterpret_cast<const sockaddr*>(&a);
    if (::bind(fd, address, sizeof a) == 0)
        return ERROR_SUCCESS;
    // Only an address in use is worth a second look; other errors mean the socket file could not
    // be made at that path.
    if (errno != EADDRINUSE)
        return ERROR_PATH_NOT_FOUND;
    // A datagram connect succeeds only while some process holds the socket open. If no probe can
    // be created, the slot counts as live, so that a working reader's file is not removed on a
    // guess.
    const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const bool live = probe < 0 || ::connect(probe, address, sizeof a) == 0;
    if (probe >= 0)
        ::close(probe);
    // The old file must go first, since bind refuses an existing path. Losing the race to another
    // reader here also ends in ERROR_ALREADY_EXISTS.
    if (live || ::unlink(path.c_str()) != 0 || ::bind(fd, address, sizeof a) != 0)
        return ERROR_ALREADY_EXISTS;
    return ERROR_SUCCESS;
}

// One end of a mailslot. The reader owns a bound socket and its file in the session folder; a
// writer has a socket connected to that file. Each direction refuses the other's call with
// ERROR_ACCESS_DENIED.
class Slot : public pl::KernelObject {
public:
    Slot(int fd, std::string path, bool reader, DWORD maxSize, DWORD timeout)
        : m_fd(fd), m_path(std::move(path)), m_reader(reader), m_maxSize(maxSize),
          m_timeout(timeout) {}
    ~Slot() override {
        ::close(m_fd);
        // Only the reader made the socket file. A writer that removed it would cut the slot off
        // from later writers.
        if (m_reader)
            ::unlink(m_path.c_str());
    }
    // Mailslots cannot be waited on; a reader waits inside Read, with the timeout given at
    // creation.
    DWORD Wait(DWORD) override { return WAIT_FAILED; }

    BOOL Write(const void* data, DWORD size, DWORD* written) {
        // An m_maxSize of 0 sets no limit of its own, which leaves kLargest.
        if (m_reader || (m_maxSize && size > m_maxSize) || size > kLargest) {
            SetLastError(m_reader ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        ssize_t n;
        // A datagram goes out whole or not at all, so there is no remainder to send. MSG_NOSIGNAL
        // turns a lost peer into an error return instead of a SIGPIPE that would end the process.
        do
            n = ::send(m_fd, data, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        if (n != static_cast<ssize_t>(size)) {
            SetLastError(ERROR_FILE_NOT_FOUND); // the reader went away
            return FALSE;
        }
        if (written)
            *written = size;
        return TRUE;
    }

    // Takes one message in steps: wait for it, peek at its length, check its sender, compare it
    // with the buffer, and only then remove it from the queue.
    BOOL Read(void* buffer, DWORD size, DWORD* read) {
        if (!m_reader) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            const int timeout =
                m_timeout == MAILSLOT_WAIT_FOREVER ? -1 : static_cast<int>(m_timeout);
            const int ready = ::poll(&p, 1, timeout);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0) {
                SetLastError(ERROR_SEM_TIMEOUT);
                return FALSE;
            }
            // Peeked first: a message too large for the buffer stays in the slot.
            const ssize_t whole = ::recv(m_fd, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
            // No message after all, for instance because another thread took it: wait again.
            if (whole < 0)
                continue;
            // MSG_TRUNC reports the full length even though no buffer was given, so a 300-byte
            // message yields 300 here.
            std::string data(static_cast<size_t>(whole), '\0');
            // A message from another user is taken out and dropped; left in place, it would stay
            // at the head of the queue and hold up the ones behind it.
            if (!SenderIsUs(data)) {
                ::recv(m_fd, data.data(), data.size(), MSG_DONTWAIT);
                continue;
            }
            // Tested after the sender, so a foreign message cannot cause this error. The caller
            // can try again with a larger buffer and get the same message.
            if (static_cast<size_t>(whole) > size) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return FALSE;
            }
            const ssize_t n = ::recv(m_fd, data.data(), data.size(), MSG_DONTWAIT);
            if (n < 0)
                continue;
            // n is at most whole, which was just compared with size, so the copy fits the caller's
            // buffer. An empty message succeeds with a count of 0.
            std::memcpy(buffer, data.data(), static_cast<size_t>(n));
            if (read)
                *read = static_cast<DWORD>(n);
            return TRUE;
        }
    }

private:
    // Whether the waiting message was sent by this user, from the sender's
    // credentials the kernel attaches to it.
    bool SenderIsUs(std::string& data) {
        // Peeks, so the message stays queued for Read. The credentials come only if SO_PASSCRED is
        // set on the socket; a message without them counts as foreign.
        iovec io{data.data(), data.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr m{};
        m.msg_iov = &io;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        if (::recvmsg(m_fd, &m, MSG_PEEK | MSG_DONTWAIT) < 0)
            return false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                ucred who{};
                // Copied out because CMSG_DATA need not be aligned for a ucred.
                std::memcpy(&who, CMSG_DATA(c), sizeof who);
                return who.uid == ::geteuid();
            }
        return false;
    }

    int m_fd;
    std::string m_path;
    bool m_reader;
    DWORD m_maxSize;
    DWORD m_timeout;
};

// An unknown handle and a handle to another kind of object, such as a process, both give null and
// ERROR_INVALID_HANDLE.
std::shared_ptr<Slot> SlotOf(HANDLE h) {
    auto slot = std::dynamic_pointer_cast<Slot>(pl::ObjectOf(h));
    if (!slot)
        SetLastError(ERROR_INVALID_HANDLE);
    return slot;
}

} // namespace

HANDLE CreateMailslot(LPCSTR lpName, DWORD nMaxMessageSize, DWORD lReadTimeout,
                      LPSECURITY_ATTRIBUTES) {
    const std::string path = SocketPath(lpName);
    sockaddr_un a;
    if (path.empty() || !FillAddress(path, a)) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    // Set before Bind makes the slot reachable, so that even the first message carries the
    // credentials SenderIsUs needs.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    if (const DWORD error = Bind(fd, a, path); error != ERROR_SUCCESS) {
        ::close(fd);
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    // From here on the Slot owns the descriptor and the socket file, and closing the handle
    // releases both.
    return pl::NewHandle(std::make_shared<Slot>(fd, path, true, nMaxMessageSize, lReadTimeout));
}

HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                  DWORD dwCreationDisposition, DWORD, HANDLE) {
    const std::string path = SocketPath(lpFileName);
    if (path.empty()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    // The writing end can only be opened on an existing slot; asking for read access too is
    // refused.
    if (dwDesiredAccess != GENERIC_WRITE || dwCreationDisposition != OPEN_EXISTING) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Only a slot of this user's: a socket it owns in its private folder.
    struct stat st {};
    sockaddr_un a;
    // lstat does not follow links, so a symbolic link fails the socket test even if it leads to a
    // socket.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid() ||
        !FillAddress(path, a)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // A socket file whose reader has died refuses the connection and is reported like a missing
    // slot.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0)
            ::close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return pl::NewHandle(std::make_shared<Slot>(fd, path, false, 0, 0));
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPVOID lpOverlapped) {
    auto slot = SlotOf(hFile);
    if (!slot)
        return FALSE;
    // A null buffer is accepted with a count of 0, which sends an empty message.
    if (lpOverlapped || (!lpBuffer && nNumberOfBytesToWrite)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return slot->Write(lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten);
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, LPVOID lpOverlapped) {
    auto slot = SlotOf(hFile);
    if (!slot)
        return FALSE;
    if (lpOverlapped || (!lpBuffer && nNumberOfBytesToRead)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return slot->Read(lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead);
}
