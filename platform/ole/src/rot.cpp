// The running-object table: this program's registrations, the other programs'
// through the session, and the stand-in for an object that lives in another
// program.
#include "platform/ole/rot.h"

#include "platform/base/cp1252.h"
#include "platform/kernel/src/session.h"
#include "platform/ole/src/dispatch_base.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace pl::ole {

namespace {

using pl::session::Reader;
using pl::session::Status;
using pl::session::Writer;

// These numbers travel between programs, so reordering the entries would break calls between
// programs built from different lists.
enum Op : uint16_t {
    kGetActive = pl::session::kOleFirst,
    kGetIDs,
    kInvoke,
};

// A call into another program may run a search or open an article; one that
// takes longer than this counts as hung.
constexpr DWORD kCallMs = 30000;
// GetActiveObject asks the other programs one after another, so this limit adds up: three silent
// ones can hold the caller for six seconds.
constexpr DWORD kLookupMs = 2000;
// Checked on both ends: RemoteDispatch::Invoke refuses longer lists before sending, and
// AnswerInvoke before it allocates room for them.
constexpr uint32_t kMaxArgs = 32;

// punk is backed by a reference only when strong is set. A weak entry must be revoked before its
// object goes away.
struct Registration {
    CLSID clsid;
    IUnknown* punk;
    bool strong;
};

// Guards the table, the cookie counter and the handler flag. It is not recursive, so object code
// that may register or revoke must not be called while it is held.
std::mutex g_mutex;
std::map<DWORD, Registration> g_table;
// Starts at 1, because 0 in the answer to kGetActive means that nothing is registered.
DWORD g_nextCookie = 1;
bool g_handlersInstalled = false;

// ---- what crosses: numbers and strings

std::string Utf8(const OLECHAR* s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        auto c = static_cast<char32_t>(s[i]);
        // Surrogates and values above U+10FFFF have no UTF-8 form.
        if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            c = 0xFFFD;
        pl::AppendUtf8(out, c);
    }
    return out;
}

// UTF-8 to a BSTR; a malformed byte becomes U+FFFD.
BSTR FromUtf8(const std::string& s) {
    std::vector<OLECHAR> w;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, and 0 marks a byte that cannot start a character. For C3
        // A9, 0xC3 >> 5 is 6, so n is 2; 0x03 shifted left by six, with 0x29 added, gives U+00E9.
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = n > 0 && i + static_cast<size_t>(n) <= s.size();
        for (int k = 1; ok && k < n; ++k) {
            auto f = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (f & 0xC0) == 0x80;
            c = (c << 6) | (f & 0x3F);
        }
        if (!ok) {
            // Only the one bad byte is consumed, so a valid character right after it is still
            // decoded.
            w.push_back(0xFFFD);
            ++i;
            continue;
        }
        w.push_back(static_cast<OLECHAR>(c));
        i += static_cast<size_t>(n);
    }
    return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

// The type is written before it is known to be supported, so after false the caller has to discard
// what the writer holds.
bool WriteVariant(Writer& w, const VARIANT& v) {
    w.U16(v.vt);
    switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_I2:
        w.I64(v.iVal);
        return true;
    case VT_I4:
        w.I64(v.lVal);
        return true;
    case VT_BOOL:
        // True crosses as 1, and ReadVariant turns it back into VARIANT_TRUE, which is -1.
        w.I64(v.boolVal ? 1 : 0);
        return true;
    case VT_UI1:
        w.I64(v.bVal);
        return true;
    case VT_R8: {
        uint64_t bits;
        // The bit pattern is sent instead of text, so the double arrives exactly as it was.
        std::memcpy(&bits, &v.dblVal, 8);
        w.U64(bits);
        return true;
    }
    case VT_BSTR:
        w.Str(v.bstrVal ? Utf8(v.bstrVal, SysStringLen(v.bstrVal)) : std::string());
        return true;
    default:
        return false; // references and objects stay in their program
    }
}

bool ReadVariant(Reader& r, VARIANT& v) {
    // Starting from VT_EMPTY means that a failed read leaves nothing for the caller to free.
    VariantInit(&v);
    uint16_t vt = 0;
    int64_t n = 0;
    if (!r.U16(vt))
        return false;
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        v.vt = vt;
        return true;
    // The integer types share one 64-bit form on the wire and are narrowed here according to vt.
    case VT_I2:
    case VT_I4:
    case VT_BOOL:
    case VT_UI1:
        if (!r.I64(n))
            return false;
        v.vt = vt;
        if (vt == VT_I2)
            v.iVal = static_cast<SHORT>(n);
        else if (vt == VT_I4)
            v.lVal = static_cast<LONG>(n);
        else if (vt == VT_BOOL)
            v.boolVal = n ? VARIANT_TRUE : VARIANT_FALSE;
        else
            v.bVal = static_cast<BYTE>(n);
        return true;
    case VT_R8: {
        uint64_t bits = 0;
        if (!r.U64(bits))
            return false;
        v.vt = VT_R8;
        std::memcpy(&v.dblVal, &bits, 8);
        return true;
    }
    case VT_BSTR: {
        std::string s;
        if (!r.Str(s))
            return false;
        v.bstrVal = FromUtf8(s);
        v.vt = VT_BSTR;
        return v.bstrVal != nullptr;
    }
    default:
        return false;
    }
}

void WriteGuid(Writer& w, REFGUID g) {
    w.U32(g.Data1).U16(g.Data2).U16(g.Data3).Raw(g.Data4, 8);
}

bool ReadGuid(Reader& r, GUID& g) {
    bool ok = r.U32(g.Data1) && r.U16(g.Data2) && r.U16(g.Data3);
    for (int i = 0; ok && i < 8; ++i)
        ok = r.U8(g.Data4[i]);
    return ok;
}

// ---- this program's answers

IDispatch* DispatchOf(uint64_t cookie) {
    IUnknown* punk = nullptr;
    {
        // The lock covers the lookup alone and is gone before QueryInterface runs the object's own
        // code.
        std::lock_guard lock(g_mutex);
        auto it = cookie <= 0xFFFFFFFFu ? g_table.find(static_cast<DWORD>(cookie)) : g_table.end();
        if (it == g_table.end())
            return nullptr;
        punk = it->second.punk;
    }
    // On success the caller owns the reference that QueryInterface added and must release it.
    void* d = nullptr;
    if (!punk || FAILED(punk->QueryInterface(IID_IDispatch, &d)))
        return nullptr;
    return static_cast<IDispatch*>(d);
}

// Reads the whole request before touching the object, in the order RemoteDispatch::Invoke writes
// it: cookie, member, flags, arguments, named ids. False means a malformed request; a call that
// fails is still answered, with its HRESULT in the reply.
bool AnswerInvoke(Reader& r, Writer& out) {
    uint64_t cookie = 0;
    int64_t dispid = 0;
    uint16_t flags = 0;
    uint32_t count = 0, named = 0;
    if (!r.U64(cookie) || !r.I64(dispid) || !r.U16(flags) || !r.U32(count) || count > kMaxArgs)
        return false;
    VariantList args(count);
    for (size_t i = 0; i < count; ++i)
        if (!ReadVariant(r, args[i]))
            return false;
    if (!r.U32(named) || named > count)
        return false;
    std::vector<DISPID> names(named);
    for (auto& n : names) {
        int64_t id = 0;
        if (!r.I64(id))
            return false;
        n = static_cast<DISPID>(id);
    }
    // Leftover bytes, a member id outside 32 bits, no flags at all or an unknown flag refuse the
    // request. DISPATCH_PROPERTYPUTREF counts as unknown here, as references do not cross.
    if (!r.AtEnd() || dispid < INT32_MIN || dispid > INT32_MAX ||
        (flags & ~(DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT)) || !flags)
        return false;
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    UINT argErr = 0;
    HRESULT hr = RPC_E_DISCONNECTED; // revoked meanwhile
    if (IDispatch* d = DispatchOf(cookie)) {
        DISPPARAMS params{args.data(), names.data(), count, named};
        try {
            hr = d->Invoke(static_cast<DISPID>(dispid), IID_NULL, 0, flags, &params, &result, &info,
                           &argErr);
        } catch (...) {
            hr = RPC_E_SERVERFAULT; // nothing thrown in a call ends this program
        }
        d->Release();
    }
    // The result gets a writer of its own, so that a type that cannot cross is dropped before any
    // of it reaches the reply.
    Writer value;
    if (!WriteVariant(value, result)) { // an object or a reference: it stays here
        // The method has already run at this point; its effects stay although the caller is told
        // of a type mismatch.
        hr = DISP_E_TYPEMISMATCH;
        value = Writer();
        value.U16(VT_EMPTY);
    }
    // RemoteDispatch::Invoke reads these fields in the same order, so both must change together.
    out.I64(hr).Raw(value.bytes().data(), value.bytes().size());
    out.Str(ToCp1252(info.bstrSource)).Str(ToCp1252(info.bstrDescription)).I64(info.scode);
    out.U16(info.wCode);
    out.U32(argErr);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    VariantClear(&result);
    return true;
}

void InstallHandlers() {
    pl::session::SetHandler(kGetActive, [](Reader& r, Writer& out) {
        CLSID c;
        if (!ReadGuid(r, c) || !r.AtEnd())
            return false;
        DWORD found = 0;
        std::lock_guard lock(g_mutex);
        for (auto& [cookie, reg] : g_table)
            if (IsEqualGUID(reg.clsid, c))
                found = cookie; // the latest
        out.U64(found);
        return true;
    });
    pl::session::SetHandler(kGetIDs, [](Reader& r, Writer& out) {
        uint64_t cookie = 0;
        std::string name;
        if (!r.U64(cookie) || !r.Str(name) || !r.AtEnd() || name.size() > 255)
            return false;
        DISPID id = DISPID_UNKNOWN;
        // This answer stands when the cookie is no longer in the table or its object has no
        // IDispatch.
        HRESULT hr = RPC_E_DISCONNECTED;
        if (IDispatch* d = DispatchOf(cookie)) {
            BSTR w = FromUtf8(name);
            LPOLESTR names[1] = {w};
            hr = d->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
            SysFreeString(w);
            d->Release();
        }
        out.I64(hr).I64(id);
        return true;
    });
    pl::session::SetHandler(kInvoke, AnswerInvoke);
}

HRESULT FromStatus(Status s) {
    switch (s) {
    case Status::TimedOut:
        return RPC_E_TIMEOUT;
    case Status::Failed:
        return RPC_E_SERVERFAULT;
    default:
        return RPC_E_DISCONNECTED;
    }
}

// An object registered by another program: each call goes there.
class RemoteDispatch : public DispatchBase {
public:
    RemoteDispatch(pl::session::Peer peer, uint64_t cookie)
        : m_peer(std::move(peer)), m_cookie(cookie) {}

    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override {
        // The count is kept in a local because m_refs is gone after the delete.
        ULONG n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (!names || !ids || count == 0)
            return E_INVALIDARG;
        for (UINT i = 1; i < count; ++i)
            ids[i] = DISPID_UNKNOWN; // argument names are not offered
        Writer w;
        // Only the member name, names[0], is sent; the rest were marked unknown above.
        w.U64(m_cookie).Str(Utf8(names[0], names[0] ? std::wcslen(names[0]) : 0));
        pl::session::Bytes reply;
        Status s = pl::session::Call(m_peer, kGetIDs, w.bytes(), &reply, kLookupMs);
        if (s != Status::Ok)
            return FromStatus(s);
        Reader r(reply);
        int64_t hr = 0, id = 0;
        if (!r.I64(hr) || !r.I64(id))
            return RPC_E_SERVERFAULT;
        ids[0] = static_cast<DISPID>(id);
        // ids[0] is already filled in, so a caller that also asked for argument names can still
        // use the member's id despite this error.
        if (SUCCEEDED(hr) && count > 1)
            return DISP_E_UNKNOWNNAME;
        return static_cast<HRESULT>(hr);
    }
    STDMETHOD(Invoke)
    (DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
     UINT* argErr) override {
        UINT count = params ? params->cArgs : 0, named = params ? params->cNamedArgs : 0;
        if (count > kMaxArgs || named > count || (count && !params->rgvarg) ||
            (named && !params->rgdispidNamedArgs))
            return E_INVALIDARG;
        Writer w;
        w.U64(m_cookie).I64(id).U16(flags).U32(count);
        // Arguments keep their rgvarg order, last first, and AnswerInvoke stores them at the same
        // indexes, so neither side reverses them.
        for (UINT i = 0; i < count; ++i)
            if (!WriteVariant(w, params->rgvarg[i])) {
                // The index refers to rgvarg: 0 is the last argument of the call.
                if (argErr)
                    *argErr = i;
                return DISP_E_TYPEMISMATCH;
            }
        w.U32(named);
        for (UINT i = 0; i < named; ++i)
            w.I64(params->rgdispidNamedArgs[i]);
        pl::session::Bytes reply;
        Status s = pl::session::Call(m_peer, kInvoke, w.bytes(), &reply, kCallMs);
        if (s != Status::Ok)
            return FromStatus(s);
        Reader r(reply);
        int64_t hr = 0, scode = 0;
        uint32_t err = 0;
        uint16_t code = 0;
        VARIANT v;
        std::string source, description;
        if (!r.I64(hr) || !ReadVariant(r, v))
            return RPC_E_SERVERFAULT;
        if (!r.Str(source) || !r.Str(description) || !r.I64(scode) || !r.U16(code) || !r.U32(err)) {
            // v may hold a string by now, and nobody else would free it.
            VariantClear(&v);
            return RPC_E_SERVERFAULT;
        }
        if (result) {
            // The old content is freed first, so result must be an initialised variant. v is then
            // moved into it bitwise and must not be cleared as well.
            VariantClear(result);
            *result = v;
        } else {
            VariantClear(&v);
        }
        if (hr == DISP_E_EXCEPTION && info) {
            *info = EXCEPINFO{};
            // These strings now belong to the caller, who frees them as InvokeHelperV does.
            info->bstrSource = AllocFromCp1252(source.data(), source.size());
            info->bstrDescription = AllocFromCp1252(description.data(), description.size());
            info->scode = static_cast<SCODE>(scode);
            info->wCode = code;
        }
        if (argErr)
            *argErr = err;
        return static_cast<HRESULT>(hr);
    }

private:
    ~RemoteDispatch() override = default;
    pl::session::Peer m_peer;
    uint64_t m_cookie;
    // Starts at one, the reference that GetActiveObject hands to its caller.
    std::atomic<ULONG> m_refs{1};
};

} // namespace

} // namespace pl::ole

using namespace pl::ole;

HRESULT RegisterActiveObject(IUnknown* punk, REFCLSID clsid, DWORD flags, DWORD* cookieOut) {
    if (!punk || !cookieOut)
        return E_INVALIDARG;
    // ACTIVEOBJECT_STRONG is 0 and cannot be tested as a bit, so strong is whatever lacks the weak
    // bit.
    bool strong = !(flags & ACTIVEOBJECT_WEAK);
    if (strong)
        punk->AddRef();
    {
        std::lock_guard lock(g_mutex);
        *cookieOut = g_nextCookie++;
        g_table[*cookieOut] = Registration{clsid, punk, strong};
        // The first registration installs the handlers; testing the flag under the lock keeps two
        // threads from both doing it.
        if (!g_handlersInstalled) {
            g_handlersInstalled = true;
            InstallHandlers();
        }
    }
    // Others reach it through this program's message loop.
    pl::session::Listen();
    return S_OK;
}

HRESULT RevokeActiveObject(DWORD cookie, void*) {
    Registration reg{};
    {
        std::lock_guard lock(g_mutex);
        auto it = g_table.find(cookie);
        if (it == g_table.end())
            return E_INVALIDARG;
        // The entry is copied out and erased under the lock, but released after it. Release may
        // run the object's destructor, and a table call from there would deadlock on g_mutex.
        reg = it->second;
        g_table.erase(it);
    }
    if (reg.strong)
        reg.punk->Release();
    return S_OK;
}

HRESULT GetActiveObject(REFCLSID clsid, void*, IUnknown** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    {
        std::lock_guard lock(g_mutex);
        IUnknown* found = nullptr;
        // The map runs in cookie order, so the last match has the highest cookie: of entries 1 and
        // 3 for one class, 3 is returned.
        for (auto& [cookie, reg] : g_table)
            if (IsEqualGUID(reg.clsid, clsid))
                found = reg.punk;
        if (found) {
            // The reference is taken under the lock, so that a revocation on another thread cannot
            // drop the registration's reference first.
            found->AddRef();
            *out = found;
            return S_OK;
        }
    }
    Writer w;
    WriteGuid(w, clsid);
    // The first program that reports a cookie wins; one that fails or does not answer in time is
    // passed over.
    for (const pl::session::Peer& p : pl::session::Peers()) {
        pl::session::Bytes reply;
        if (pl::session::Call(p, kGetActive, w.bytes(), &reply, kLookupMs) != Status::Ok)
            continue;
        Reader r(reply);
        uint64_t cookie = 0;
        if (r.U64(cookie) && r.AtEnd() && cookie) {
            *out = new RemoteDispatch(p, cookie);
            return S_OK;
        }
    }
    return MK_E_UNAVAILABLE;
}
