#pragma once
// The framework's automation classes: the dispatch driver that calls another
// object's IDispatch, its exceptions, and AfxOleInit.
#include "platform/afx/afx_exception.h"
#include "platform/ole/rot.h"

// Parameter lists for InvokeHelper and the dispatch maps: one byte per
// parameter, its VARTYPE.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"

class COleException : public CException {
    DECLARE_DYNAMIC(COleException)
public:
    SCODE m_sc = S_OK;
    static SCODE Process(const CException* pAnyException);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;
};

// An error that the called object reported (DISP_E_EXCEPTION).
class COleDispatchException : public CException {
    DECLARE_DYNAMIC(COleDispatchException)
public:
    WORD m_wCode = 0;
    SCODE m_scError = S_OK;
    CString m_strSource;
    CString m_strDescription;
    CString m_strHelpFile;
    DWORD m_dwHelpContext = 0;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;
};

void AfxThrowOleException(SCODE sc);
void AfxThrowOleDispatchException(WORD wCode, LPCSTR lpszDescription, UINT nHelpID = 0);

// OleInitialize for the framework; FALSE when it fails.
BOOL AfxOleInit();

class COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    explicit COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    COleDispatchDriver(const COleDispatchDriver& other);
    COleDispatchDriver& operator=(const COleDispatchDriver& other);
    virtual ~COleDispatchDriver();

    // The running object of the class (in this program or another of the
    // user's): there is no class registry to start a server from, so a class
    // that is not running gives FALSE with REGDB_E_CLASSNOTREG in *pError.
    BOOL CreateDispatch(REFCLSID clsid, COleException* pError = nullptr);
    // A program id, or a class id in braces.
    BOOL CreateDispatch(LPCSTR lpszProgID, COleException* pError = nullptr);
    void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    LPDISPATCH DetachDispatch();
    void ReleaseDispatch();

    // Calls member dwDispID with the arguments pbParamInfo lists (VTS_...):
    // VTS_BSTR takes a LPCSTR, VTS_I4 a long, VTS_I2 a short, VTS_BOOL a BOOL,
    // VTS_R8 a double, VTS_VARIANT a const VARIANT*. The result goes to pvRet
    // as vtRet says (VT_BSTR: a CString*, VT_I4: a long*, VT_I2: a short*,
    // VT_BOOL: a BOOL*, VT_R8: a double*, VT_VARIANT: a VARIANT*; VT_EMPTY:
    // none). Failures throw COleDispatchException (the object's own error) or
    // COleException.
    void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                      const BYTE* pbParamInfo, ...);
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);

    LPDISPATCH m_lpDispatch = nullptr;
    BOOL m_bAutoRelease = TRUE;

protected:
    void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                       const BYTE* pbParamInfo, va_list argList);
};
