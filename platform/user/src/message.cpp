// Messages: send and post, the queue, the message loop primitives and registered messages.
#include "platform/base/errors.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/kernel_object.h"
#include "platform/user/desktop.h"
#include "platform/user/poll_sources.h"
#include "platform/user/src/paint.h"
#include "platform/user/src/queue.h"
#include "platform/user/src/raw_input.h"
#include "platform/user/src/screen_link.h"
#include "platform/user/src/xproc.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pl::user {

namespace {
struct Input {
    MSG msg;
    UINT hit;
};
struct CrossSend {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    std::promise<LRESULT> result;
    bool waited = true; // false for SendNotifyMessage: nobody takes the result
    bool replied = false;
};

std::mutex g_postLock; // guards g_posted and g_crossSends; the rest is the UI thread's
std::deque<MSG> g_posted;
std::deque<std::shared_ptr<CrossSend>> g_crossSends;
std::deque<Input> g_input;
std::deque<RawInput> g_raw; // device events not yet made into messages
bool g_quit = false;
int g_quitCode = 0;
MSG g_last{};
int g_inSend = 0;
std::vector<CrossSend*> g_handling; // the sends from other threads being handled, innermost last
std::function<bool()> g_blockHandler;
std::map<int, PollSource> g_pollSources;
int g_nextPollSource = 1;
// How long a wait in virtual time waits in real time for other processes.
constexpr int kOutsideWaitMs = 10000;

std::thread::id& UiThread() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}

// The host's id of the UI thread, as GetCurrentThreadId gives it there.
DWORD& UiHostThread() {
    static DWORD id = static_cast<DWORD>(::gettid());
    return id;
}

// Made once, whichever thread asks first: posting threads and the UI thread must share it.
int WakeFd() {
    static const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

void DrainWake() {
    uint64_t v;
    while (::read(WakeFd(), &v, sizeof(v)) > 0) {
    }
}

void RunCrossSends() {
    for (;;) {
        std::shared_ptr<CrossSend> s;
        {
            std::lock_guard lock(g_postLock);
            if (g_crossSends.empty())
                return;
            s = g_crossSends.front();
            g_crossSends.pop_front();
        }
        ++g_inSend;
        g_handling.push_back(s.get());
        LRESULT r = Call(Get(s->hwnd), s->msg, s->wp, s->lp);
        g_handling.pop_back();
        --g_inSend;
        if (s->waited && !s->replied)
            s->result.set_value(r);
    }
}

MSG Stamp(HWND h, UINT m, WPARAM w, LPARAM l) {
    MSG msg{h, m, w, l, GetTickCount(), {}};
    GetCursorPos(&msg.pt);
    return msg;
}
// The sources that want something now, as poll entries (ids beside them).
void CollectPollSources(std::vector<pollfd>& fds, std::vector<int>& ids) {
    for (auto& [id, src] : g_pollSources) {
        const short ev = src.wanted ? src.wanted() : 0;
        if (ev && src.fd >= 0) {
            fds.push_back(pollfd{src.fd, ev, 0});
            ids.push_back(id);
        }
    }
}

void DeliverPollSources(const std::vector<pollfd>& fds, size_t first, const std::vector<int>& ids) {
    for (size_t i = 0; i < ids.size(); ++i) {
        const short rev = fds[first + i].revents;
        if (!rev)
            continue;
        // A source may go while another is served.
        auto it = g_pollSources.find(ids[i]);
        if (it != g_pollSources.end() && it->second.ready) {
            auto ready = it->second.ready;
            ready(rev);
        }
    }
}

// Without waiting: what the sources have now. The loop serves them even while
// posted messages keep coming, so a busy queue does not starve them.
void ServePollSources() {
    if (g_pollSources.empty())
        return;
    std::vector<pollfd> fds;
    std::vector<int> ids;
    CollectPollSources(fds, ids);
    if (fds.empty())
        return;
    if (::poll(fds.data(), static_cast<nfds_t>(fds.size()), 0) > 0)
        DeliverPollSources(fds, 0, ids);
}
} // namespace

int AddPollSource(PollSource source) {
    const int id = g_nextPollSource++;
    g_pollSources[id] = std::move(source);
    return id;
}

void RemovePollSource(int id) {
    g_pollSources.erase(id);
}

DWORD UiThreadId() {
    UiThread();
    return UiHostThread();
}
bool OnUiThread() {
    return std::this_thread::get_id() == UiThread();
}

void WakeUiThread() {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(WakeFd(), &one, sizeof(one));
}

bool FilterMatches(HWND filter, UINT minMsg, UINT maxMsg, const MSG& m) {
    if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
        if (m.hwnd)
            return false;
    } else if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) {
        return false;
    }
    if (minMsg == 0 && maxMsg == 0)
        return true;
    return m.message >= minMsg && m.message <= maxMsg;
}

void PushInput(const MSG& m, UINT hit) {
    g_input.push_back({m, hit});
}

void PostFirst(const MSG& m) {
    std::lock_guard lock(g_postLock);
    g_posted.push_front(m);
}

void PushRawInput(const RawInput& in) {
    g_raw.push_back(in);
}

void NoteMessage(const MSG& m) {
    g_last = m;
}

void QueueForget(HWND hwnd) {
    std::lock_guard lock(g_postLock);
    for (auto it = g_posted.begin(); it != g_posted.end();)
        it = it->hwnd == hwnd ? g_posted.erase(it) : it + 1;
    for (auto it = g_input.begin(); it != g_input.end();)
        it = it->msg.hwnd == hwnd ? g_input.erase(it) : it + 1;
}

void SetBlockHandler(std::function<bool()> handler) {
    g_blockHandler = std::move(handler);
}

void ResetQueue() {
    std::lock_guard lock(g_postLock);
    g_posted.clear();
    g_input.clear();
    g_raw.clear();
    g_quit = false;
    g_quitCode = 0;
    g_blockHandler = nullptr;
    g_pollSources.clear();
    UiThread() = std::this_thread::get_id();
    UiHostThread() = static_cast<DWORD>(::gettid());
}

bool HasQueuedWork() {
    std::lock_guard lock(g_postLock);
    return !g_posted.empty() || !g_input.empty() || !g_raw.empty() || g_quit ||
           !g_crossSends.empty();
}

// Blocks the UI thread until something may have arrived (extra: more
// descriptors to wake for). In virtual time the clock jumps to the next timer
// instead of waiting for it; what other processes send comes in real time.
void WaitForWork(int64_t timeoutMs, const std::vector<int>& extra) {
    if (TakeTerminationRequest())
        AskToClose();
    RunCrossSends();
    ServeOtherProcesses();
    PumpScreenEvents();
    if (HasQueuedWork() || NextPaintWindow(nullptr))
        return;
    bool virtualTime = pl::clock::IsVirtual();
    // Multimedia timers post from their own thread, which wakes a real wait.
    std::optional<uint64_t> due = virtualTime ? NextVirtualDue() : NextTimerDue();
    uint64_t now = pl::clock::NowMs();
    if (due && *due <= now) {
        if (virtualTime)
            pl::clock::Advance(0); // a multimedia timer due now runs
        return;
    }
    int wait = -1;
    if (virtualTime) {
        if (g_blockHandler && g_blockHandler())
            return;
        if (due) {
            uint64_t target = *due;
            if (timeoutMs >= 0 && now + static_cast<uint64_t>(timeoutMs) < target)
                target = now + static_cast<uint64_t>(timeoutMs);
            pl::clock::Advance(static_cast<uint32_t>(target - now));
            return;
        }
        if (extra.empty() && g_pollSources.empty() && !OtherProcessesMayCall()) {
            if (timeoutMs >= 0) {
                pl::clock::Advance(static_cast<uint32_t>(timeoutMs));
                return;
            }
            std::fprintf(stderr,
                         "pl_user: the UI thread waits for a message that can never come\n");
            std::abort();
        }
        wait = kOutsideWaitMs;
        if (timeoutMs >= 0 && timeoutMs < wait)
            wait = static_cast<int>(timeoutMs);
    } else {
        if (due)
            wait = static_cast<int>(*due - now);
        if (timeoutMs >= 0 && (wait < 0 || timeoutMs < wait))
            wait = static_cast<int>(timeoutMs);
    }
    std::vector<pollfd> fds;
    fds.push_back(pollfd{WakeFd(), POLLIN, 0});
    if (int sfd = ScreenWaitFd(); sfd >= 0)
        fds.push_back(pollfd{sfd, POLLIN, 0});
    if (int tfd = TerminationFd(); tfd >= 0)
        fds.push_back(pollfd{tfd, POLLIN, 0});
    if (int xfd = OtherProcessesFd(); xfd >= 0)
        fds.push_back(pollfd{xfd, POLLIN, 0});
    for (int fd : extra)
        fds.push_back(pollfd{fd, POLLIN, 0});
    const size_t sourcesAt = fds.size();
    std::vector<int> sourceIds;
    CollectPollSources(fds, sourceIds);
    int ready = ::poll(fds.data(), static_cast<nfds_t>(fds.size()), wait);
    if (virtualTime && ready == 0) {
        // Nothing came from outside either: the wait's own time has passed.
        if (timeoutMs >= 0) {
            pl::clock::Advance(static_cast<uint32_t>(timeoutMs));
        } else {
            std::fprintf(stderr,
                         "pl_user: the UI thread waited %d ms for other processes in "
                         "virtual time, and nothing came\n",
                         kOutsideWaitMs);
            std::abort();
        }
    }
    DrainWake();
    for (size_t i = sourcesAt - extra.size(); i < sourcesAt; ++i)
        if (fds[i].revents)
            pl::DrainWaitFd(fds[i].fd);
    if (ready > 0)
        DeliverPollSources(fds, sourcesAt, sourceIds);
    RunCrossSends();
    ServeOtherProcesses();
    PumpScreenEvents();
}

bool Peek(MSG* out, HWND filter, UINT minMsg, UINT maxMsg, UINT remove) {
    if (TakeTerminationRequest())
        AskToClose();
    ServePollSources();
    RunCrossSends();
    ServeOtherProcesses();
    PumpScreenEvents();
    FlushLateDamage();
    bool take = (remove & PM_REMOVE) != 0;
    {
        std::unique_lock lock(g_postLock);
        for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
            if (!FilterMatches(filter, minMsg, maxMsg, *it))
                continue;
            MSG m = *it;
            if (take)
                g_posted.erase(it);
            lock.unlock();
            *out = m;
            NoteMessage(m);
            return true;
        }
    }
    if (g_quit && (minMsg == 0 && maxMsg == 0 ? true : (WM_QUIT >= minMsg && WM_QUIT <= maxMsg))) {
        *out = Stamp(nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0);
        if (take)
            g_quit = false;
        NoteMessage(*out);
        return true;
    }
    // Make the next device event a message once those already made are taken.
    while (g_input.empty() && !g_raw.empty()) {
        RawInput raw = g_raw.front();
        g_raw.pop_front();
        HandleRawInput(raw);
    }
    for (size_t i = 0; i < g_input.size(); ++i) {
        Input in = g_input[i];
        if (!FilterMatches(filter, minMsg, maxMsg, in.msg))
            continue;
        if (take)
            g_input.erase(g_input.begin() + static_cast<std::ptrdiff_t>(i));
        bool mouse = in.msg.message >= WM_MOUSEFIRST && in.msg.message <= WM_MOUSELAST;
        bool ncmouse = in.msg.message >= WM_NCMOUSEMOVE && in.msg.message <= WM_NCRBUTTONDBLCLK;
        if ((mouse || ncmouse) && CallMouseHook(in.msg, in.hit, take)) {
            if (!take)
                g_input.erase(g_input.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
            continue;
        }
        if (take)
            OnMessageRemoved(in.msg);
        *out = in.msg;
        NoteMessage(in.msg);
        return true;
    }
    if (minMsg == 0 && maxMsg == 0 ? true : (WM_PAINT >= minMsg && WM_PAINT <= maxMsg)) {
        if (HWND p = NextPaintWindow(filter)) {
            *out = Stamp(p, WM_PAINT, 0, 0);
            NoteMessage(*out);
            return true;
        }
    }
    MSG t;
    if (TakeTimer(filter, minMsg, maxMsg, take, t)) {
        *out = t;
        NoteMessage(t);
        return true;
    }
    // Nothing to do: what was drawn goes to the screen.
    FlushDamage();
    return false;
}

} // namespace pl::user

using namespace pl::user;

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (IsRemote(hwnd)) {
        LRESULT r = 0;
        RemoteSendMessage(hwnd, msg, wp, lp, HungLimitMs(), &r);
        return r;
    }
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!OnUiThread()) {
        auto s = std::make_shared<CrossSend>();
        s->hwnd = hwnd;
        s->msg = msg;
        s->wp = wp;
        s->lp = lp;
        auto f = s->result.get_future();
        {
            std::lock_guard lock(g_postLock);
            g_crossSends.push_back(s);
        }
        WakeUiThread();
        return f.get();
    }
    return Call(w, msg, wp, lp);
}

BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (IsRemote(hwnd))
        return RemotePostMessage(hwnd, msg, wp, lp);
    if (OnUiThread()) {
        if (!Get(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        SendMessage(hwnd, msg, wp, lp);
        return TRUE;
    }
    // From another thread it is a sent message that nobody waits for: handled
    // before posted messages, and the sender goes on at once.
    auto s = std::make_shared<CrossSend>();
    s->hwnd = hwnd;
    s->msg = msg;
    s->wp = wp;
    s->lp = lp;
    s->waited = false;
    {
        std::lock_guard lock(g_postLock);
        g_crossSends.push_back(s);
    }
    WakeUiThread();
    return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> tops;
        for (Window* c : Desktop()->children)
            tops.push_back(c->hwnd);
        for (HWND h : tops)
            PostMessage(h, msg, wp, lp);
        return TRUE;
    }
    if (IsRemote(hwnd))
        return RemotePostMessage(hwnd, msg, wp, lp);
    // Other threads do not look into the window table; a message for a window
    // that is gone by then is dropped when it is dispatched.
    if (hwnd && OnUiThread() && !Get(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m{hwnd, msg, wp, lp, GetTickCount(), {}};
    if (OnUiThread())
        GetCursorPos(&m.pt);
    {
        std::lock_guard lock(g_postLock);
        g_posted.push_back(m);
    }
    if (!OnUiThread())
        WakeUiThread();
    return TRUE;
}

void PostQuitMessage(int code) {
    g_quit = true;
    g_quitCode = code;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT minMsg, UINT maxMsg, UINT remove) {
    MSG m;
    if (!msg)
        return FALSE;
    if (!Peek(&m, hwnd, minMsg, maxMsg, remove)) {
        // Programs that poll for messages must see time pass.
        if (pl::clock::IsVirtual())
            pl::clock::Advance(1);
        return FALSE;
    }
    *msg = m;
    return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT minMsg, UINT maxMsg) {
    if (!msg)
        return -1;
    for (;;) {
        if (Peek(msg, hwnd, minMsg, maxMsg, PM_REMOVE))
            return msg->message != WM_QUIT;
        WaitForWork(-1);
    }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms, DWORD) {
    if (count > 0 && (!handles || waitAll || count > 64)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<pl::KernelObject>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto o = pl::ObjectOf(handles[i]);
        if (!o)
            return WAIT_FAILED;
        objects.push_back(std::move(o));
    }
    std::vector<int> fds;
    std::vector<uint64_t> since;
    for (auto& o : objects) {
        fds.push_back(o->OpenWaitFd());
        since.push_back(o->BeginWait());
    }
    std::vector<int> polled;
    for (int fd : fds)
        if (fd >= 0)
            polled.push_back(fd);
    MSG m;
    uint64_t start = pl::clock::NowMs();
    DWORD result = WAIT_TIMEOUT;
    for (;;) {
        bool signalled = false;
        for (DWORD i = 0; i < count && !signalled; ++i)
            if (objects[i]->TakeSignal(since[i])) {
                result = WAIT_OBJECT_0 + i;
                signalled = true;
            }
        if (signalled)
            break;
        if (Peek(&m, nullptr, 0, 0, PM_NOREMOVE)) {
            result = WAIT_OBJECT_0 + count;
            break;
        }
        uint64_t now = pl::clock::NowMs();
        if (ms != INFINITE && now - start >= ms)
            break;
        WaitForWork(ms == INFINITE ? -1 : static_cast<int64_t>(ms - (now - start)), polled);
    }
    for (DWORD i = 0; i < count; ++i)
        objects[i]->CloseWaitFd(fds[i]);
    return result;
}

BOOL TranslateMessage(const MSG* m) {
    return m && TranslateKey(*m);
}

LRESULT DispatchMessage(const MSG* m) {
    if (!m)
        return 0;
    if ((m->message == WM_TIMER || m->message == kSystemTimer) && m->lParam) {
        // Only a callback registered with SetTimer is ever called.
        if (!IsTimerProc(m->hwnd, m->wParam, m->lParam))
            return 0;
        reinterpret_cast<TIMERPROC>(m->lParam)(m->hwnd, WM_TIMER, m->wParam, GetTickCount());
        return 0;
    }
    if (!m->hwnd)
        return 0;
    Window* w = Get(m->hwnd);
    if (!w)
        return 0;
    LRESULT r = Call(w, m->message, m->wParam, m->lParam);
    if (m->message == WM_PAINT && Get(m->hwnd)) {
        // A window that did not paint must not get WM_PAINT forever.
        ValidateAfterPaint(m->hwnd);
    }
    return r;
}

// Answers the thread that sent the message being handled, which then goes on
// while the handler does; FALSE when the message did not come from another thread.
BOOL ReplyMessage(LRESULT result) {
    if (g_handling.empty())
        return FALSE;
    CrossSend* s = g_handling.back();
    if (s->replied || !s->waited)
        return FALSE;
    s->replied = true;
    s->result.set_value(result);
    return TRUE;
}
LONG GetMessageTime() {
    return static_cast<LONG>(g_last.time);
}
DWORD GetMessagePos() {
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(g_last.pt.x), static_cast<WORD>(g_last.pt.y)));
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!proc)
        return 0;
    return proc(hwnd, msg, wp, lp);
}
