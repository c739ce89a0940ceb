// COleDispatchDriver: calls on another object's IDispatch, and AfxOleInit.
#include "platform/ole/afxdisp.h"

#include "platform/ole/src/dispatch_base.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

// Lets C++ callers use another object's IDispatch with plain C arguments and results. A driver
// holds one interface pointer, given to it directly, copied from another driver, or found by
// CreateDispatch among the registered objects. Method calls, property reads and property writes
// meet in InvokeHelperV, which packs the arguments into variants, calls Invoke and converts the
// result to the type asked for. Failures there are thrown as heap-allocated exceptions.
// m_bAutoRelease decides whether dropping the pointer also gives up a reference.
BOOL AfxOleInit() {
    return SUCCEEDED(OleInitialize(nullptr));
}

COleDispatchDriver::COleDispatchDriver(LPDISPATCH d, BOOL autoRelease)
    : m_lpDispatch(d), m_bAutoRelease(autoRelease) {}

// The copy takes a reference of its own, so it releases automatically even when the source driver
// does not.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other)
    : m_lpDispatch(other.m_lpDispatch), m_bAutoRelease(TRUE) {
    if (m_lpDispatch)
        m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
    if (this != &other) {
        // The new reference is taken before the old one is dropped: when both drivers hold the
        // same object, releasing first could destroy it.
        if (other.m_lpDispatch)
            other.m_lpDispatch->AddRef();
        ReleaseDispatch();
        m_lpDispatch = other.m_lpDispatch;
        m_bAutoRelease = TRUE;
    }
    return *this;
}

COleDispatchDriver::~COleDispatchDriver() {
    ReleaseDispatch();
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* error) {
    IUnknown* unknown = nullptr;
    HRESULT hr = GetActiveObject(clsid, nullptr, &unknown);
    void* d = nullptr;
    if (SUCCEEDED(hr)) {
        // QueryInterface brings its own reference, so the IUnknown one is released whether or not
        // it succeeds.
        hr = unknown->QueryInterface(IID_IDispatch, &d);
        unknown->Release();
    } else {
        hr = REGDB_E_CLASSNOTREG; // nothing to start a server from
    }
    if (FAILED(hr)) {
        if (error)
            error->m_sc = hr;
        return FALSE;
    }
    AttachDispatch(static_cast<LPDISPATCH>(d), TRUE);
    return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCSTR progId, COleException* error) {
    std::wstring wide;
    // Bytes are widened by number, without the code page table. A null program id becomes an empty
    // string, which the lookup refuses with CO_E_CLASSSTRING.
    for (const char* p = progId ? progId : ""; *p; ++p)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    CLSID clsid;
    HRESULT hr = CLSIDFromString(wide.c_str(), &clsid);
    if (FAILED(hr)) {
        if (error)
            error->m_sc = hr;
        return FALSE;
    }
    return CreateDispatch(clsid, error);
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH d, BOOL autoRelease) {
    // The old pointer goes first. No reference is added for d, so with autoRelease the caller
    // hands its own over.
    ReleaseDispatch();
    m_lpDispatch = d;
    m_bAutoRelease = autoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
    LPDISPATCH d = m_lpDispatch;
    // Clearing the member without Release passes the reference to the caller.
    m_lpDispatch = nullptr;
    return d;
}

void COleDispatchDriver::ReleaseDispatch() {
    if (m_lpDispatch && m_bAutoRelease)
        m_lpDispatch->Release();
    m_lpDispatch = nullptr;
}

void COleDispatchDriver::InvokeHelper(DISPID id, WORD flags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* paramInfo, ...) {
    va_list args;
    va_start(args, paramInfo);
    // InvokeHelperV reports errors by throwing, and va_end must run on that path too.
    try {
        InvokeHelperV(id, flags, vtRet, pvRet, paramInfo, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void COleDispatchDriver::GetProperty(DISPID id, VARTYPE vt, void* pv) const {
    const_cast<COleDispatchDriver*>(this)->InvokeHelper(id, DISPATCH_PROPERTYGET, vt, pv, nullptr);
}

void COleDispatchDriver::SetProperty(DISPID id, VARTYPE vt, ...) {
    // A parameter string of one type: VT_I4 gives {3, 0}, and the 0 ends the strlen in
    // InvokeHelperV.
    BYTE info[2] = {static_cast<BYTE>(vt), 0};
    va_list args;
    va_start(args, vt);
    try {
        InvokeHelperV(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void COleDispatchDriver::InvokeHelperV(DISPID id, WORD flags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* paramInfo, va_list list) {
    if (!m_lpDispatch)
        AfxThrowOleException(E_UNEXPECTED);
    // One VARTYPE byte stands for each argument and a zero byte ends the list, so VT_EMPTY cannot
    // be an argument type.
    size_t n = paramInfo ? std::strlen(reinterpret_cast<const char*>(paramInfo)) : 0;
    // rgvarg holds the arguments last first.
    pl::ole::VariantList args(n);
    for (size_t i = 0; i < n; ++i) {
        // With three arguments, the first (i = 0) goes to args[2] and the last to args[0].
        VARIANT& a = args[n - 1 - i];
        switch (paramInfo[i]) {
        case VT_BSTR: {
            const char* s = va_arg(list, const char*);
            a.vt = VT_BSTR;
            a.bstrVal = pl::ole::AllocFromCp1252(s ? s : "", s ? std::strlen(s) : 0);
            break;
        }
        case VT_I4:
            a.vt = VT_I4;
            a.lVal = static_cast<LONG>(va_arg(list, int));
            break;
        case VT_I2:
            a.vt = VT_I2;
            // A short is promoted to int when passed through an ellipsis, so it has to be fetched
            // as int.
            a.iVal = static_cast<SHORT>(va_arg(list, int));
            break;
        case VT_BOOL:
            a.vt = VT_BOOL;
            a.boolVal = va_arg(list, int) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_R8:
            a.vt = VT_R8;
            a.dblVal = va_arg(list, double);
            break;
        case VT_VARIANT:
            VariantCopy(&a, va_arg(list, const VARIANT*));
            break;
        default:
            AfxThrowOleException(DISP_E_BADVARTYPE);
        }
    }
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{n ? args.data() : nullptr, nullptr, static_cast<UINT>(n), 0};
    // A property put must name its new value DISPID_PROPERTYPUT. Named arguments come first in
    // rgvarg, so the value is the last argument the caller passes.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    UINT argErr = 0;
    HRESULT hr = m_lpDispatch->Invoke(id, IID_NULL, 0, flags, &params,
                                      vtRet == VT_EMPTY ? nullptr : &result, &info, &argErr);
    // The callee leaves its error strings to the caller: they are copied into the exception and
    // freed before the throw.
    if (hr == DISP_E_EXCEPTION) {
        auto* e = new COleDispatchException;
        e->m_wCode = info.wCode;
        e->m_scError = info.scode;
        e->m_strSource = pl::ole::ToCp1252(info.bstrSource).c_str();
        e->m_strDescription = pl::ole::ToCp1252(info.bstrDescription).c_str();
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
        throw e;
    }
    if (FAILED(hr))
        AfxThrowOleException(hr);
    if (vtRet == VT_EMPTY || !pvRet) {
        VariantClear(&result);
        return;
    }
    // The variant is handed over bit for bit, with whatever it owns. The caller must clear it
    // later, and its previous content is overwritten without being cleared.
    if (vtRet == VT_VARIANT) {
        *static_cast<VARIANT*>(pvRet) = result;
        return;
    }
    VARIANT converted;
    VariantInit(&converted);
    hr = VariantChangeType(&converted, &result, 0, vtRet);
    // Cleared before the check below, so a failed conversion does not leak the original result.
    VariantClear(&result);
    if (FAILED(hr))
        AfxThrowOleException(hr);
    // pvRet must point to the matching C++ type: CString for VT_BSTR, LONG for VT_I4, SHORT for
    // VT_I2, BOOL for VT_BOOL, double for VT_R8.
    switch (vtRet) {
    case VT_BSTR:
        *static_cast<CString*>(pvRet) = pl::ole::ToCp1252(converted.bstrVal).c_str();
        break;
    case VT_I4:
        *static_cast<LONG*>(pvRet) = converted.lVal;
        break;
    case VT_I2:
        *static_cast<SHORT*>(pvRet) = converted.iVal;
        break;
    case VT_BOOL:
        *static_cast<BOOL*>(pvRet) = converted.boolVal ? TRUE : FALSE;
        break;
    case VT_R8:
        *static_cast<double*>(pvRet) = converted.dblVal;
        break;
    default:
        VariantClear(&converted);
        AfxThrowOleException(DISP_E_BADVARTYPE);
    }
    VariantClear(&converted);
}
