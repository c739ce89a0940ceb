// Windows of the user's other processes, and what this process answers them.
#include "platform/user/src/xproc.h"

#include "platform/base/errors.h"
#include "platform/kernel/process.h"
#include "platform/kernel/src/session.h"
#include "platform/user/other_processes.h"
#include "platform/user/src/screen_link.h"
#include "platform/user/src/wnd.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace pl::user {

namespace {

using pl::session::Reader;
using pl::session::Status;
using pl::session::Writer;

// Reaches top-level windows of other processes through proxy handles, and answers the same
// requests when another process makes them of this one. On the asking side ProxyFor hands out a
// proxy when a window is found or listed, and the Remote functions turn it back into a peer and
// that peer's own handle, send an Op and decode the reply. On the answering side the handlers from
// InstallHandlers read the handle first, then the arguments. Writer and Reader calls must match
// field for field across the two sides. The proxy maps are shared state under one mutex.
enum Op : uint16_t {
    // These numbers travel between processes, so inserting one in the middle changes the meaning
    // of those after it for a peer that still uses the earlier order.
    kFindWindow = pl::session::kUserFirst,
    kWindowQuery,
    kShowWindow,
    kSetForeground,
    kPost,
    kSend,
    kListWindows,
};

// Sent as one byte after the window handle. The numbers are part of the exchange, as with Op, so a
// new query belongs at the end.
enum Query : uint8_t { kIsWindow, kIsIconic, kIsVisible, kLastActivePopup, kText, kThreadProcess };

// Queries are answered from the other process's message loop; one that does
// not take messages for this long counts as hung.
constexpr DWORD kQueryMs = 2000;
// Limit for actions such as ShowWindow, which run window code in the other process and may take
// longer than a query. It also caps one ping in WaitForInputIdle.
constexpr DWORD kHungMs = 5000;

// Both sides apply this: the answering side stops collecting at 4096 handles, and the asking side
// drops a whole reply that announces more.
constexpr uint32_t kMaxListed = 4096;
// IsRemote decides by this range alone, so a local window handle must not fall inside it. In steps
// of 4, both ends included, it has room for 0x10000000 proxies.
constexpr uintptr_t kRemoteFirst = 0x40000000;
constexpr uintptr_t kRemoteLast = 0x7FFFFFFC;

// What a proxy stands for. The handle has a meaning only together with its peer, since two
// processes can use the same handle value.
struct Remote {
    pl::session::Peer peer;
    uint64_t hwnd = 0; // the window's handle in its own process
};

// Guards both maps and g_nextRemote. It is not held during a session call, because RemoteOf gives
// back a copy, so a slow peer does not block other lookups.
std::mutex g_mutex;
std::map<uintptr_t, Remote> g_remotes;
// The way back from peer path and remote handle to the proxy. ProxyFor fills it together with
// g_remotes, and the two must stay in step.
std::map<std::pair<std::string, uint64_t>, uintptr_t> g_proxyOf;
uintptr_t g_nextRemote = kRemoteFirst;
// Set once by ServeOtherProcesses, so the handlers are installed a single time.
bool g_listening = false;

// Gives the same window the same proxy each time, so callers can compare handles. The first window
// gets 0x40000000 and the next 0x40000004; finding the first again returns 0x40000000. A zero
// remote handle or a used-up range gives null.
HWND ProxyFor(const pl::session::Peer& peer, uint64_t remote) {
    if (!remote)
        return nullptr;
    std::lock_guard lock(g_mutex);
    auto key = std::make_pair(peer.path, remote);
    if (auto it = g_proxyOf.find(key); it != g_proxyOf.end())
        return MakeHandle<HWND>(it->second);
    if (g_nextRemote > kRemoteLast)
        return nullptr;
    uintptr_t h = g_nextRemote;
    g_nextRemote += 4;
    g_remotes[h] = Remote{peer, remote};
    g_proxyOf[key] = h;
    return MakeHandle<HWND>(h);
}

// Returns a copy made under the lock, which the caller can use after the lock is gone. A handle
// that ProxyFor never gave out yields nothing, even when it lies in the proxy range.
std::optional<Remote> RemoteOf(HWND hwnd) {
    std::lock_guard lock(g_mutex);
    auto it = g_remotes.find(HandleValue(hwnd));
    if (it == g_remotes.end())
        return std::nullopt;
    return it->second;
}

// Turns a session status into the last error a caller of the window functions expects. A status
// other than TimedOut or Failed is reported as an invalid window.
void NoteFailure(Status s) {
    SetLastError(s == Status::TimedOut ? ERROR_TIMEOUT
                 : s == Status::Failed ? ERROR_ACCESS_DENIED
                                       : ERROR_INVALID_WINDOW_HANDLE);
}

// Asks the window's process; nothing when it cannot be asked.
std::optional<pl::session::Bytes> Ask(HWND hwnd, uint16_t op, Writer& request, DWORD timeoutMs,
                                      Remote* remoteOut = nullptr) {
    auto r = RemoteOf(hwnd);
    if (!r) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    // Filled before the call, so the caller has the peer even when the call then fails.
    if (remoteOut)
        *remoteOut = *r;
    pl::session::Writer w;
    // The window's own handle goes first and the request's bytes follow it unchanged, because the
    // handlers read the handle with TopLevel before anything else. A query thus arrives as eight
    // bytes of handle and one byte of Query.
    w.U64(r->hwnd).Raw(request.bytes().data(), request.bytes().size());
    pl::session::Bytes reply;
    Status s = pl::session::Call(r->peer, op, w.bytes(), &reply, timeoutMs);
    if (s != Status::Ok) {
        NoteFailure(s);
        return std::nullopt;
    }
    return reply;
}

// One reply shape for the whole set of queries. Fields that a query does not use stay zero or
// empty but are still sent, so the asking side decodes them alike.
struct Answer {
    int64_t value = 0, value2 = 0;
    std::string text;
};

// An empty result means the process could not be asked or its reply did not decode. An answer of
// zeros is different: the process replied, but it may no longer have such a window.
std::optional<Answer> AskQuery(HWND hwnd, Query q, Remote* remote = nullptr) {
    Writer w;
    w.U8(q);
    auto reply = Ask(hwnd, kWindowQuery, w, kQueryMs, remote);
    if (!reply)
        return std::nullopt;
    Reader r(*reply);
    Answer a;
    if (!r.I64(a.value) || !r.I64(a.value2) || !r.Str(a.text)) {
        SetLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    return a;
}

// ---- this process's answers

// The handle a request names, when it is one of this process's top-level windows.
Window* TopLevel(Reader& r) {
    uint64_t h = 0;
    // The upper bound matters where pointers have 32 bits: 0x100000010 would otherwise be cut down
    // to 0x10 and could name an unrelated window.
    if (!r.U64(h) || h == 0 || h > UINTPTR_MAX)
        return nullptr;
    Window* w = Get(MakeHandle<HWND>(static_cast<uintptr_t>(h)));
    // Child windows and windows already being destroyed are treated as if the handle were unknown.
    return w && IsTopLevel(w) && !w->destroying ? w : nullptr;
}

// What another program may send: messages whose parameters are numbers to
// the receiving window. Private messages of the program (WM_USER and up) carry
// its own heap objects and never come from outside.
bool AllowedFromOutside(UINT msg, WPARAM wp, LPARAM lp) {
    // The range of registered message numbers, which programs agree on by name. These pass with
    // any parameters.
    if (msg >= 0xC000 && msg <= 0xFFFF)
        return true;
    switch (msg) {
    case WM_NULL:
    case WM_CLOSE:
        return true;
    case WM_COMMAND:
        // A zero lParam marks a command from a menu or accelerator. From a control it would be a
        // window handle, which means nothing when it comes from another process.
        return lp == 0;
    case WM_SYSCOMMAND: {
        // The system uses the low four bits of wParam for itself, so they are masked before
        // comparing: 0xF061 counts as SC_CLOSE, 0xF060. The window still receives wp unmasked.
        WPARAM sc = wp & 0xFFF0;
        return sc == SC_MINIMIZE || sc == SC_MAXIMIZE || sc == SC_RESTORE || sc == SC_CLOSE;
    }
    default:
        return false;
    }
}

// Shared by the kPost and kSend handlers, so both accept the same messages. On false the message
// must not be delivered; msg, wp and lp are set only once the whole request has been read.
bool ReadMessage(Reader& r, Window*& w, UINT& msg, WPARAM& wp, LPARAM& lp) {
    w = TopLevel(r);
    uint32_t m = 0;
    uint64_t wv = 0;
    int64_t lv = 0;
    if (!w || !r.U32(m) || !r.U64(wv) || !r.I64(lv) || !r.AtEnd())
        return false;
    msg = m;
    wp = static_cast<WPARAM>(wv);
    lp = static_cast<LPARAM>(lv);
    return AllowedFromOutside(msg, wp, lp);
}

// A handler returns false to refuse a malformed or unwanted request, and otherwise writes its
// answer to out. The handlers walk the desktop's windows, so ServeOtherProcesses installs them
// from the UI thread.
void InstallHandlers() {
    pl::session::SetHandler(kFindWindow, [](Reader& r, Writer& out) {
        // The flags tell a filter that was not given from an empty one: hasTitle with an empty
        // title looks for a window whose title is empty, while no flag accepts any title.
        uint8_t hasClass = 0, hasTitle = 0;
        std::string cls, title;
        if (!r.U8(hasClass) || !r.Str(cls) || !r.U8(hasTitle) || !r.Str(title) || !r.AtEnd())
            return false;
        HWND found = nullptr;
        for (Window* c : Desktop()->children) {
            if (c->destroying)
                continue;
            // Class names compare without regard to case, titles exactly.
            if (hasClass && ::strcasecmp(c->cls->name.c_str(), cls.c_str()) != 0)
                continue;
            if (hasTitle && c->text != title)
                continue;
            found = c->hwnd;
            break;
        }
        // Zero means no match here, and the asking side goes on to the next peer.
        out.U64(HandleValue(found));
        return true;
    });
    pl::session::SetHandler(kWindowQuery, [](Reader& r, Writer& out) {
        Window* w = TopLevel(r);
        uint8_t q = 0;
        if (!r.U8(q) || !r.AtEnd())
            return false;
        Answer a;
        // An unknown window is not refused: the zeros in the answer go out, so RemoteIsWindow
        // hears a plain no instead of a failed call.
        if (w) {
            HWND h = w->hwnd;
            switch (q) {
            case kIsWindow:
                a.value = 1;
                break;
            case kIsIconic:
                a.value = IsIconic(h);
                break;
            case kIsVisible:
                a.value = IsWindowVisible(h);
                break;
            case kLastActivePopup:
                a.value = static_cast<int64_t>(HandleValue(GetLastActivePopup(h)));
                break;
            case kText:
                a.text = w->text;
                break;
            case kThreadProcess: {
                DWORD pid = 0;
                a.value = GetWindowThreadProcessId(h, &pid);
                a.value2 = pid;
                break;
            }
            default:
                return false;
            }
        }
        out.I64(a.value).I64(a.value2).Str(a.text);
        return true;
    });
    pl::session::SetHandler(kListWindows, [](Reader& r, Writer& out) {
        if (!r.AtEnd())
            return false;
        // Collected first because the count goes out ahead of the handles.
        std::vector<uint64_t> tops;
        for (Window* c : Desktop()->children)
            if (!c->destroying && tops.size() < kMaxListed)
                tops.push_back(HandleValue(c->hwnd));
        out.U32(static_cast<uint32_t>(tops.size()));
        for (uint64_t h : tops)
            out.U64(h);
        return true;
    });
    pl::session::SetHandler(kShowWindow, [](Reader& r, Writer& out) {
        Window* w = TopLevel(r);
        uint32_t cmd = 0;
        // A negative command fails here too, since the asking side sends it unsigned: -1 arrives
        // as 4294967295.
        if (!w || !r.U32(cmd) || !r.AtEnd() || cmd > SW_SHOWDEFAULT)
            return false;
        // ShowWindow tells whether the window was visible before, so a zero answer does not mean
        // that it failed.
        out.I64(ShowWindow(w->hwnd, static_cast<int>(cmd)));
        return true;
    });
    pl::session::SetHandler(kSetForeground, [](Reader& r, Writer& out) {
        Window* w = TopLevel(r);
        if (!w || !r.AtEnd())
            return false;
        BOOL done = SetForegroundWindow(w->hwnd);
        // Asked by another program: this one's screen window comes forward too.
        if (pl::Screen* screen = AttachedScreen(); done && screen)
            screen->BringToFront();
        out.I64(done);
        return true;
    });
    pl::session::SetHandler(kPost, [](Reader& r, Writer&) {
        Window* w;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        if (!ReadMessage(r, w, msg, wp, lp))
            return false;
        return PostMessage(w->hwnd, msg, wp, lp) != FALSE;
    });
    pl::session::SetHandler(kSend, [](Reader& r, Writer& out) {
        Window* w;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        if (!ReadMessage(r, w, msg, wp, lp))
            return false;
        // The window procedure runs to its end before the answer is written, and the asking
        // process waits for it up to its own timeout.
        out.I64(SendMessage(w->hwnd, msg, wp, lp));
        return true;
    });
}

} // namespace

DWORD HungLimitMs() {
    return kHungMs;
}

// Tests the range without a lookup, so true does not promise that the proxy exists. RemoteOf
// settles that.
bool IsRemote(HWND hwnd) {
    uintptr_t v = HandleValue(hwnd);
    return v >= kRemoteFirst && v <= kRemoteLast;
}

void ServeOtherProcesses() {
    // The thread is checked before the desktop's window list is touched. The handlers are
    // installed before Listen, so the first request to arrive finds them.
    if (!g_listening && OnUiThread() && !Desktop()->children.empty()) {
        g_listening = true;
        InstallHandlers();
        pl::session::Listen();
    }
    // Also what others ask of a program that listens for its running objects only.
    pl::session::ServePending();
}

int OtherProcessesFd() {
    return pl::session::ServeFd();
}

bool OtherProcessesMayCall() {
    return pl::session::Listening() && !pl::session::Peers().empty();
}

// Asks the peers one after another and returns the first match. Each silent peer can cost the full
// kQueryMs, so three of them delay the result by six seconds.
HWND RemoteFindWindow(LPCSTR cls, LPCSTR title) {
    if (cls && IS_INTRESOURCE(cls))
        return nullptr; // class atoms are each process's own
    Writer w;
    w.U8(cls != nullptr).Str(cls ? cls : "").U8(title != nullptr).Str(title ? title : "");
    for (const pl::session::Peer& p : pl::session::Peers()) {
        pl::session::Bytes reply;
        if (pl::session::Call(p, kFindWindow, w.bytes(), &reply, kQueryMs) != Status::Ok)
            continue;
        Reader r(reply);
        uint64_t h = 0;
        if (r.U64(h) && r.AtEnd() && h)
            return ProxyFor(p, h);
    }
    return nullptr;
}

std::vector<HWND> RemoteTopLevelWindows() {
    std::vector<HWND> out;
    for (const pl::session::Peer& p : pl::session::Peers()) {
        pl::session::Bytes reply;
        if (pl::session::Call(p, kListWindows, {}, &reply, kQueryMs) != Status::Ok)
            continue;
        Reader r(reply);
        uint32_t n = 0;
        if (!r.U32(n) || n > kMaxListed)
            continue;
        for (uint32_t i = 0; i < n; ++i) {
            uint64_t h = 0;
            // A reply cut short keeps the handles read so far.
            if (!r.U64(h))
                break;
            if (HWND proxy = ProxyFor(p, h))
                out.push_back(proxy);
        }
    }
    return out;
}

BOOL RemoteIsWindow(HWND hwnd) {
    auto a = AskQuery(hwnd, kIsWindow);
    return a && a->value;
}

BOOL RemoteIsIconic(HWND hwnd) {
    auto a = AskQuery(hwnd, kIsIconic);
    return a && a->value;
}

BOOL RemoteIsWindowVisible(HWND hwnd) {
    auto a = AskQuery(hwnd, kIsVisible);
    return a && a->value;
}

HWND RemoteGetLastActivePopup(HWND hwnd) {
    Remote remote;
    auto a = AskQuery(hwnd, kLastActivePopup, &remote);
    // Zero is the answer for a window that is gone.
    if (!a || a->value <= 0)
        return nullptr;
    // The popup belongs to the process that was asked, so it gets its proxy under the same peer.
    return ProxyFor(remote.peer, static_cast<uint64_t>(a->value));
}

int RemoteGetWindowText(HWND hwnd, LPSTR buf, int max) {
    if (!buf || max <= 0)
        return 0;
    // Emptied before asking, so a failed call leaves a terminated string in the buffer.
    buf[0] = 0;
    auto a = AskQuery(hwnd, kText);
    if (!a)
        return 0;
    // Leaves room for the terminator: with max 5, "hello" is cut to "hell" and 4 is returned. With
    // max 1 just the terminator is written.
    size_t n = std::min(a->text.size(), static_cast<size_t>(max - 1));
    std::memcpy(buf, a->text.data(), n);
    buf[n] = 0;
    return static_cast<int>(n);
}

DWORD RemoteGetWindowThreadProcessId(HWND hwnd, LPDWORD pid) {
    auto a = AskQuery(hwnd, kThreadProcess);
    // A thread id of zero means the window is gone; *pid is then left as it was.
    if (!a || !a->value)
        return 0;
    if (pid)
        *pid = static_cast<DWORD>(a->value2);
    return static_cast<DWORD>(a->value);
}

// An action on the window in its own program, answered TRUE or FALSE there.
static BOOL AskAction(HWND hwnd, uint16_t op, Writer& request) {
    auto reply = Ask(hwnd, op, request, kHungMs);
    int64_t v = 0;
    // No reply, a reply too short to decode and an answer of zero all come out as FALSE.
    return reply && Reader(*reply).I64(v) && v;
}

BOOL RemoteShowWindow(HWND hwnd, int cmd) {
    Writer w;
    w.U32(static_cast<uint32_t>(cmd));
    return AskAction(hwnd, kShowWindow, w);
}

BOOL RemoteSetForegroundWindow(HWND hwnd) {
    Writer w;
    // The request has no arguments of its own; Ask still puts the window's handle in front.
    return AskAction(hwnd, kSetForeground, w);
}

BOOL RemotePostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto r = RemoteOf(hwnd);
    if (!r) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Writer w;
    // Post brings no reply, so this does not go through Ask and writes the handle itself, in the
    // order ReadMessage expects.
    w.U64(r->hwnd).U32(msg).U64(wp).I64(lp);
    Status s = pl::session::Post(r->peer, kPost, w.bytes());
    if (s != Status::Ok) {
        NoteFailure(s);
        return FALSE;
    }
    return TRUE;
}

// Writes *result only on success, and result must not be null.
bool RemoteSendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, DWORD timeoutMs,
                       LRESULT* result) {
    Writer w;
    w.U32(msg).U64(wp).I64(lp);
    auto reply = Ask(hwnd, kSend, w, timeoutMs);
    int64_t v = 0;
    if (!reply)
        return false;
    if (!Reader(*reply).I64(v)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    *result = static_cast<LRESULT>(v);
    return true;
}

} // namespace pl::user

using namespace pl::user;

LRESULT SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT, UINT timeout,
                           PDWORD_PTR result) {
    LRESULT r = 0;
    if (IsRemote(hwnd)) {
        if (!RemoteSendMessage(hwnd, msg, wp, lp, timeout, &r))
            return 0;
    } else {
        if (!IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        r = SendMessage(hwnd, msg, wp, lp);
    }
    // The window's answer goes here while the return value says whether the message was answered,
    // so an answer of 0 still returns 1.
    if (result)
        *result = static_cast<DWORD_PTR>(r);
    return 1;
}

// Returns 0 once the process answers a ping, WAIT_FAILED when it ends first and WAIT_TIMEOUT when
// the time runs out. The ping comes before the other two checks, so a program that already listens
// is asked even with ms of 0.
DWORD WaitForInputIdle(HANDLE process, DWORD ms) {
    DWORD pid = pl::ProcessIdOf(process);
    if (!pid) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // A program takes messages once its socket answers; the folder is watched
    // for the socket to appear.
    int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Watching starts before the first look for the peer. A socket that appears between that look
    // and the poll still wakes the poll.
    if (watch >= 0 && !pl::session::Folder().empty())
        ::inotify_add_watch(watch, pl::session::Folder().c_str(), IN_MOVED_TO | IN_CREATE);
    auto object = pl::ObjectOf(process);
    int procFd = object->OpenWaitFd();
    uint64_t start = pl::session::HostMs();
    DWORD result = WAIT_TIMEOUT;
    for (;;) {
        if (auto peer = pl::session::PeerOf(pid)) {
            uint64_t spent = pl::session::HostMs() - start;
            // The ping gets the time that is left, at most kHungMs: with ms 8000 and 1000 spent,
            // 7000 is left and the ping waits 5000. The comparison keeps the unsigned subtraction
            // from wrapping.
            DWORD left = ms == INFINITE ? kHungMs : static_cast<DWORD>(ms > spent ? ms - spent : 0);
            if (pl::session::Call(*peer, pl::session::kPing, {}, nullptr,
                                  std::min(left, kHungMs)) == Status::Ok) {
                result = 0;
                break;
            }
        }
        // A zero wait, which just looks whether the process has ended.
        if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
            result = WAIT_FAILED;
            break;
        }
        uint64_t spent = pl::session::HostMs() - start;
        // Past this check spent is below ms, so the poll timeout computed from their difference
        // cannot wrap.
        if (ms != INFINITE && spent >= ms)
            break;
        // The socket's arrival or the process's end wakes this.
        pollfd p[2] = {{watch, POLLIN, 0}, {procFd, POLLIN, 0}};
        int left = ms == INFINITE ? -1 : static_cast<int>(ms - spent);
        ::poll(p, 2, left);
        // Pending events would keep the descriptor readable and make the next poll return at once.
        if (watch >= 0)
            pl::DrainWaitFd(watch);
    }
    object->CloseWaitFd(procFd);
    if (watch >= 0)
        ::close(watch);
    return result;
}
