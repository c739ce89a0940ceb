// The automation exceptions.
#include "platform/ole/afxdisp.h"

#include <cstdio>

// Throws automation errors and turns them into message text or status codes. The two AfxThrow
// functions allocate the exception and throw the pointer, so handlers catch pointers. Process goes
// the other way, from a caught exception to an SCODE, with E_UNEXPECTED for kinds it does not
// know.
IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

namespace {
BOOL CopyMessage(const std::string& text, LPTSTR out, UINT max) {
    if (!out || max == 0)
        return FALSE;
    // Text longer than the buffer is cut to max - 1 characters and still terminated; percent signs
    // in it are not read as formats.
    std::snprintf(out, max, "%s", text.c_str());
    return TRUE;
}
} // namespace

SCODE COleException::Process(const CException* e) {
    if (auto* o = dynamic_cast<const COleException*>(e))
        return o->m_sc;
    if (dynamic_cast<const CMemoryException*>(e))
        return E_OUTOFMEMORY;
    if (dynamic_cast<const CNotSupportedException*>(e))
        return E_NOTIMPL;
    return E_UNEXPECTED;
}

BOOL COleException::GetErrorMessage(LPTSTR out, UINT max, UINT* help) {
    if (help)
        *help = 0;
    const char* what = m_sc == RPC_E_DISCONNECTED ? "The object's program has ended."
                       : m_sc == RPC_E_TIMEOUT    ? "The object's program does not answer."
                       : m_sc == MK_E_UNAVAILABLE ? "The object is not running."
                                                  : "An automation call failed.";
    char code[32];
    // The code follows the sentence in eight hex digits, as in "The object is not running.
    // (0x800401E3)" for MK_E_UNAVAILABLE.
    std::snprintf(code, sizeof code, " (0x%08X)", static_cast<unsigned>(m_sc));
    return CopyMessage(std::string(what) + code, out, max);
}

BOOL COleDispatchException::GetErrorMessage(LPTSTR out, UINT max, UINT* help) {
    if (help)
        *help = m_dwHelpContext;
    return CopyMessage(static_cast<LPCSTR>(m_strDescription), out, max);
}

void AfxThrowOleException(SCODE sc) {
    auto* e = new COleException;
    e->m_sc = sc;
    throw e;
}

void AfxThrowOleDispatchException(WORD code, LPCSTR description, UINT help) {
    auto* e = new COleDispatchException;
    e->m_wCode = code;
    e->m_strDescription = description ? description : "";
    e->m_dwHelpContext = help;
    throw e;
}
