#pragma once
// Dispatch maps: the methods and properties a command target offers to
// automation callers by name. Dispatch identifiers go by position, 1, 2, 3...
// in the class's own map (a base class's map takes the next level: 0x10001...).
//
//   DECLARE_DISPATCH_MAP()                                     (in the class)
//   BEGIN_DISPATCH_MAP(CMyObject, CCmdTarget)
//       DISP_FUNCTION(CMyObject, "Find", Find, VT_EMPTY, VTS_BSTR)
//       DISP_FUNCTION(CMyObject, "Current", Current, VT_BSTR, VTS_NONE)
//       DISP_PROPERTY_EX(CMyObject, "View", GetView, SetView, VT_BSTR)
//   END_DISPATCH_MAP()
//
// Arguments are converted to the listed VTS_ types first: VTS_BSTR reaches
// the method as a LPCTSTR (Windows-1252, valid during the call), VTS_I4 as a
// LONG, VTS_I2 as a short, VTS_BOOL as a BOOL, VTS_R8 as a double, VTS_VARIANT
// as a const VARIANT*. A VT_BSTR result is a BSTR the method allocates
// (CString::AllocSysString); the caller frees it.
#include "platform/ole/afxdisp.h"

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

class CCmdTarget;

// Calls one entry's function: the arguments in declared order, already of
// the listed types; the result (of the function's own type) in *ret.
using AfxDispCall = HRESULT (*)(CCmdTarget* target, VARIANT* args, VARIANT* ret);

struct AFX_DISPMAP_ENTRY {
    const char* lpszName;
    long lDispID; // DISPID_UNKNOWN: by position
    const char* lpszParams;
    VARTYPE vt;
    AfxDispCall pfn;    // a method, or a property's getter
    AfxDispCall pfnSet; // a property's setter, else null
};

struct AFX_DISPMAP {
    const AFX_DISPMAP* (*pfnGetBaseMap)();
    const AFX_DISPMAP_ENTRY* lpEntries;
};

namespace pl::afx {

// One argument as the function's parameter type wants it.
template <typename T, typename = void> struct DispArg;
template <> struct DispArg<const char*> {
    explicit DispArg(const VARIANT& v) : text(pl::ole::ToCp1252(v.bstrVal)) {}
    operator const char*() const { return text.c_str(); }
    std::string text;
};
template <typename T> struct DispArg<T, std::enable_if_t<std::is_integral_v<T>>> {
    explicit DispArg(const VARIANT& v)
        : value(v.vt == VT_BOOL  ? (v.boolVal ? 1 : 0)
                : v.vt == VT_I2  ? v.iVal
                : v.vt == VT_UI1 ? v.bVal
                                 : v.lVal) {}
    operator T() const { return static_cast<T>(value); }
    LONG value;
};
template <> struct DispArg<double> {
    explicit DispArg(const VARIANT& v) : value(v.dblVal) {}
    operator double() const { return value; }
    double value;
};
template <> struct DispArg<const VARIANT*> {
    explicit DispArg(const VARIANT& v) : value(&v) {}
    operator const VARIANT*() const { return value; }
    const VARIANT* value;
};

template <typename R> void DispStore(R r, VARIANT* ret) {
    VariantInit(ret);
    if constexpr (std::is_same_v<R, BSTR>) {
        ret->vt = VT_BSTR;
        ret->bstrVal = r;
    } else if constexpr (std::is_integral_v<R>) {
        ret->vt = VT_I4;
        ret->lVal = static_cast<LONG>(r);
    } else if constexpr (std::is_floating_point_v<R>) {
        ret->vt = VT_R8;
        ret->dblVal = r;
    } else {
        static_assert(std::is_same_v<R, void>, "a dispatch result is a BSTR, a number or void");
    }
}

template <typename M> struct DispTraits;
template <typename C, typename R, typename... A> struct DispTraits<R (C::*)(A...)> {
    template <R (C::*M)(A...), size_t... I>
    static HRESULT Call(CCmdTarget* t, VARIANT* args, VARIANT* ret, std::index_sequence<I...>) {
        std::tuple<DispArg<std::decay_t<A>>...> held{DispArg<std::decay_t<A>>(args[I])...};
        auto* self = static_cast<C*>(t);
        if constexpr (std::is_void_v<R>) {
            (self->*M)(std::get<I>(held)...);
            VariantInit(ret);
        } else {
            DispStore<R>((self->*M)(std::get<I>(held)...), ret);
        }
        (void)held;
        return S_OK;
    }
    static constexpr size_t kArgs = sizeof...(A);
};

template <auto M> HRESULT DispInvoke(CCmdTarget* t, VARIANT* args, VARIANT* ret) {
    using T = DispTraits<decltype(M)>;
    return T::template Call<M>(t, args, ret, std::make_index_sequence<T::kArgs>());
}

} // namespace pl::afx

#define DECLARE_DISPATCH_MAP()                                                                     \
private:                                                                                           \
    static const AFX_DISPMAP_ENTRY _dispatchEntries[];                                             \
                                                                                                   \
protected:                                                                                         \
    static const AFX_DISPMAP* GetThisDispatchMap();                                                \
    const AFX_DISPMAP* GetDispatchMap() const override;

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                                                    \
    const AFX_DISPMAP* theClass::GetThisDispatchMap() {                                            \
        static const AFX_DISPMAP map = {&baseClass::GetThisDispatchMap,                            \
                                        &theClass::_dispatchEntries[0]};                           \
        return &map;                                                                               \
    }                                                                                              \
    const AFX_DISPMAP* theClass::GetDispatchMap() const {                                          \
        return GetThisDispatchMap();                                                               \
    }                                                                                              \
    const AFX_DISPMAP_ENTRY theClass::_dispatchEntries[] = {

#define DISP_FUNCTION(theClass, szExternalName, pfnMember, vtRetVal, vtsParams)                    \
    {szExternalName,                                                                               \
     DISPID_UNKNOWN,                                                                               \
     vtsParams,                                                                                    \
     vtRetVal,                                                                                     \
     &pl::afx::DispInvoke<&theClass::pfnMember>,                                                   \
     nullptr},

#define DISP_FUNCTION_ID(theClass, szExternalName, dispid, pfnMember, vtRetVal, vtsParams)         \
    {szExternalName, dispid, vtsParams, vtRetVal, &pl::afx::DispInvoke<&theClass::pfnMember>,      \
     nullptr},

#define DISP_PROPERTY_EX(theClass, szExternalName, pfnGet, pfnSet, vtPropType)                     \
    {szExternalName,                                                                               \
     DISPID_UNKNOWN,                                                                               \
     nullptr,                                                                                      \
     vtPropType,                                                                                   \
     &pl::afx::DispInvoke<&theClass::pfnGet>,                                                      \
     &pl::afx::DispInvoke<&theClass::pfnSet>},

#define END_DISPATCH_MAP()                                                                         \
    { nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, nullptr, nullptr }                               \
    }                                                                                              \
    ;
