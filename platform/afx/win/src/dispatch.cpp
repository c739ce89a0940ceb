// Automation of command targets: their IDispatch and the dispatch maps behind it.
#include "platform/afx/win/afx_cmdtarget.h"

#include "platform/ole/src/dispatch_base.h"

#include <cstring>
#include <cwchar>
#include <strings.h>
#include <vector>

namespace pl::afx {

// Gives a CCmdTarget an IDispatch whose names and calls are resolved through the dispatch maps of
// its classes. GetIDsOfNames turns a name into an identifier; Invoke finds the entry for an
// identifier, converts the arguments to its listed types and calls its function on the target.
// Both walk the maps through ForEach, starting with the target's own map and then going to its
// bases. The object keeps no reference count: AddRef and Release go to the target, which creates
// it in EnableAutomation and deletes it in its destructor, so a last Release can destroy both.
class CmdTargetDispatch : public pl::ole::DispatchBase {
public:
    explicit CmdTargetDispatch(CCmdTarget* owner) : m_owner(owner) {}
    ~CmdTargetDispatch() override = default;

    STDMETHOD_(ULONG, AddRef)() override { return m_owner->ExternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override { return m_owner->ExternalRelease(); }

    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (!names || !ids || count == 0)
            return E_INVALIDARG;
        for (UINT i = 0; i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        if (!names[0])
            return DISP_E_UNKNOWNNAME;
        // Map entries hold narrow names, so the request is brought to code page 1252 before the
        // case-insensitive comparison.
        std::string name = pl::ole::ToCp1252(names[0], std::wcslen(names[0]));
        DISPID found = DISPID_UNKNOWN;
        ForEach([&](const AFX_DISPMAP_ENTRY& e, DISPID id) {
            // The first match is kept, so a derived class's entry hides a base entry of the same
            // name.
            if (found == DISPID_UNKNOWN && ::strcasecmp(e.lpszName, name.c_str()) == 0)
                found = id;
        });
        // Stored even when the call then fails: a known method asked for with one parameter name
        // returns DISP_E_UNKNOWNNAME, with ids[0] valid and ids[1] still DISPID_UNKNOWN.
        ids[0] = found;
        if (found == DISPID_UNKNOWN || count > 1)
            return DISP_E_UNKNOWNNAME; // parameters are not named
        return S_OK;
    }

    STDMETHOD(Invoke)
    (DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
     UINT* argErr) override {
        const AFX_DISPMAP_ENTRY* entry = nullptr;
        ForEach([&](const AFX_DISPMAP_ENTRY& e, DISPID eid) {
            if (!entry && eid == id)
                entry = &e;
        });
        if (!entry)
            return DISP_E_MEMBERNOTFOUND;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        if (!params)
            params = &none;
        if (params->cArgs && !params->rgvarg)
            return E_INVALIDARG;

        std::string types;
        AfxDispCall call = entry->pfn;
        if (entry->pfnSet) { // a property
            if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
                if (params->cArgs != 1 || params->cNamedArgs != 1 || !params->rgdispidNamedArgs ||
                    params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
                    return DISP_E_BADPARAMCOUNT;
                // The new value is treated as a single argument of the property's type, so the
                // conversion loop below serves puts and methods alike.
                types.assign(1, static_cast<char>(entry->vt));
                call = entry->pfnSet;
            } else if (!(flags & DISPATCH_PROPERTYGET)) {
                return DISP_E_MEMBERNOTFOUND;
            }
        } else {
            if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
                return DISP_E_MEMBERNOTFOUND;
            if (params->cNamedArgs)
                return DISP_E_NONAMEDARGS;
            types = entry->lpszParams ? entry->lpszParams : "";
        }
        UINT n = params->cArgs;
        // The count must match exactly; a property read has an empty type list and so accepts no
        // arguments.
        if (types.size() != n)
            return DISP_E_BADPARAMCOUNT;
        // The arguments in declared order, each as its listed type.
        pl::ole::VariantList args(n);
        for (UINT i = 0; i < n; ++i) {
            // DISPPARAMS stores arguments last to first: with n = 3, declared argument 0 is
            // rgvarg[2]. A failure reports that same index through argErr.
            const VARIANT& given = params->rgvarg[n - 1 - i];
            // Going through unsigned char keeps a type code above 127 from being sign-extended
            // into another VARTYPE.
            auto want = static_cast<VARTYPE>(static_cast<unsigned char>(types[i]));
            HRESULT hr = want == VT_VARIANT ? VariantCopy(&args[i], &given)
                                            : VariantChangeType(&args[i], &given, 0, want);
            if (FAILED(hr)) {
                if (argErr)
                    *argErr = n - 1 - i;
                return DISP_E_TYPEMISMATCH;
            }
        }
        VARIANT raw;
        VariantInit(&raw);
        try {
            call(m_owner, args.data(), &raw);
        } catch (CException* e) {
            if (info) {
                *info = EXCEPINFO{};
                char text[512] = "";
                if (auto* d = dynamic_cast<COleDispatchException*>(e)) {
                    info->wCode = d->m_wCode;
                    std::string s = static_cast<LPCSTR>(d->m_strDescription);
                    info->bstrDescription = pl::ole::AllocFromCp1252(s.data(), s.size());
                } else if (e->GetErrorMessage(text, sizeof text)) {
                    info->bstrDescription = pl::ole::AllocFromCp1252(text, std::strlen(text));
                }
                // E_FAIL stands unless the exception carries a status code of its own.
                info->scode = E_FAIL;
                if (auto* o = dynamic_cast<COleException*>(e))
                    info->scode = o->m_sc;
            }
            // The texts are already copied into BSTRs, so the exception can go; e must not be read
            // after this.
            e->Delete();
            return DISP_E_EXCEPTION;
        }
        // pfnSet is null for a method, so equality marks a property put, which hands back an empty
        // result.
        if (call == entry->pfnSet || !result) {
            VariantClear(&raw);
            if (result)
                VariantInit(result);
            return S_OK;
        }
        VariantInit(result);
        // VT_VARIANT and VT_EMPTY entries pass the raw value on as it is; other types are coerced
        // to the declared one.
        HRESULT hr = entry->vt == VT_VARIANT || entry->vt == VT_EMPTY
                         ? VariantCopy(result, &raw)
                         : VariantChangeType(result, &raw, 0, entry->vt);
        VariantClear(&raw);
        return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
    }

    CCmdTarget* owner() const { return m_owner; }

private:
    // Every entry of the class's maps with its dispatch identifier.
    template <typename F> void ForEach(F f) const {
        // An entry without a fixed identifier gets one from its place: map level in the high word,
        // position counted from 1 in the low. The second entry of the first base map gets (1 <<
        // 16) | 2 = 65538, so reordering entries changes such identifiers.
        LONG level = 0;
        for (const AFX_DISPMAP* map = m_owner->GetDispatchMap(); map;
             map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr, ++level) {
            LONG index = 0;
            for (const AFX_DISPMAP_ENTRY* e = map->lpEntries; e && e->lpszName; ++e) {
                ++index;
                f(*e, e->lDispID != DISPID_UNKNOWN ? static_cast<DISPID>(e->lDispID)
                                                   : static_cast<DISPID>((level << 16) | index));
            }
        }
    }

    // Not owned; the target's destructor deletes this object.
    CCmdTarget* m_owner;
};

} // namespace pl::afx

const AFX_DISPMAP* CCmdTarget::GetThisDispatchMap() {
    // The null name ends ForEach's inner loop, and the map's null base function ends the outer
    // one.
    static const AFX_DISPMAP_ENTRY none[] = {
        {nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, nullptr, nullptr}};
    static const AFX_DISPMAP map = {nullptr, none};
    return &map;
}

const AFX_DISPMAP* CCmdTarget::GetDispatchMap() const {
    return GetThisDispatchMap();
}

CCmdTarget::~CCmdTarget() {
    delete m_pDispatch;
}

void CCmdTarget::EnableAutomation() {
    if (!m_pDispatch)
        m_pDispatch = new pl::afx::CmdTargetDispatch(this);
}

// Returns null until EnableAutomation has run. With bAddRef the caller owes a Release; without it
// the pointer is borrowed and lives only as long as the target.
LPDISPATCH CCmdTarget::GetIDispatch(BOOL bAddRef) {
    if (!m_pDispatch)
        return nullptr;
    if (bAddRef)
        ExternalAddRef();
    return m_pDispatch;
}

// Yields null for a null pointer or for an IDispatch of some other implementation.
CCmdTarget* CCmdTarget::FromIDispatch(LPDISPATCH d) {
    auto* mine = dynamic_cast<pl::afx::CmdTargetDispatch*>(d);
    return mine ? mine->owner() : nullptr;
}

DWORD CCmdTarget::ExternalAddRef() {
    return InternalAddRef();
}

DWORD CCmdTarget::ExternalRelease() {
    return InternalRelease();
}

DWORD CCmdTarget::InternalAddRef() {
    return static_cast<DWORD>(++m_dwRef);
}

DWORD CCmdTarget::InternalRelease() {
    // Kept in a local because OnFinalRelease may delete this object, and m_dwRef with it.
    long n = --m_dwRef;
    if (n == 0)
        OnFinalRelease();
    return static_cast<DWORD>(n < 0 ? 0 : n);
}

void CCmdTarget::OnFinalRelease() {
    delete this;
}
