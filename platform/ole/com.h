#pragma once
// The object model's base: GUIDs, IUnknown, HRESULTs and initialisation.
#include "platform/base/errors.h"
#include "platform/base/windef.h"

typedef wchar_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef LONG SCODE;

typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID, IID, CLSID, *LPGUID, *LPIID, *LPCLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
inline bool operator==(REFGUID a, REFGUID b) {
    return IsEqualGUID(a, b);
}

#define STDMETHODCALLTYPE
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method

#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define CO_E_CLASSSTRING ((HRESULT)0x800401F3L)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#define MK_E_UNAVAILABLE ((HRESULT)0x800401E3L)
#define RPC_E_CALL_REJECTED ((HRESULT)0x80010001L)
#define RPC_E_SERVERFAULT ((HRESULT)0x80010105L)
#define RPC_E_DISCONNECTED ((HRESULT)0x80010108L)
#define RPC_E_TIMEOUT ((HRESULT)0x8001011FL)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110L)

struct IUnknown {
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) = 0;
    STDMETHOD_(ULONG, AddRef)() = 0;
    STDMETHOD_(ULONG, Release)() = 0;

protected:
    ~IUnknown() = default; // objects go by Release
};
typedef IUnknown* LPUNKNOWN;

extern const IID IID_NULL;
extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
#define CLSID_NULL IID_NULL

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (either case) to a CLSID;
// CO_E_CLASSSTRING for anything else. A name that is not in braces is taken
// as a program id (CLSIDFromProgID).
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
// The class id that "HKEY_CLASSES_ROOT\<progid>\CLSID" names in the user's
// registry; REGDB_E_CLASSNOTREG when there is none.
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
// The braced form, upper case, with its terminator; 0 when cchMax is under 39.
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);

// Counted per thread; the running-object table and the other programs' objects
// need it. S_FALSE when already initialised.
HRESULT OleInitialize(LPVOID pvReserved);
void OleUninitialize();
