// Variants: clearing, copying and the conversions automation calls need.
#include "platform/ole/oleauto.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// Writes over the old contents without releasing them, so it suits fresh storage; a variant that
// already owns a string or a reference goes through VariantClear.
void VariantInit(VARIANTARG* v) {
    if (!v)
        return;
    v->vt = VT_EMPTY;
    v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
    v->dblVal = 0;
}

// Frees by the type tag, then resets the tag, so clearing the same variant twice releases nothing
// twice.
HRESULT VariantClear(VARIANTARG* v) {
    if (!v)
        return E_INVALIDARG;
    switch (v->vt) {
    case VT_BSTR:
        SysFreeString(v->bstrVal);
        break;
    case VT_DISPATCH:
        if (v->pdispVal)
            v->pdispVal->Release();
        break;
    case VT_UNKNOWN:
        if (v->punkVal)
            v->punkVal->Release();
        break;
    default:
        break;
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
    if (!dest || !src)
        return E_INVALIDARG;
    if (dest == src)
        return S_OK;
    // The new value is built aside. If the string cannot be allocated, dest still holds what it
    // had.
    VARIANT copy = *src;
    if (src->vt == VT_BSTR && src->bstrVal) {
        // The length is passed along, so a string with a zero inside is copied whole.
        copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
        if (!copy.bstrVal)
            return E_OUTOFMEMORY;
    } else if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal) {
        // Both interface kinds are counted through punkVal. This comes before dest is cleared, as
        // dest may hold the last reference to the same object.
        src->punkVal->AddRef();
    }
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

namespace {

// The value as a number; false when it has none.
bool AsNumber(const VARIANT& v, double& d) {
    switch (v.vt) {
    case VT_EMPTY:
        d = 0;
        return true;
    case VT_I2:
        d = v.iVal;
        return true;
    case VT_I4:
        d = v.lVal;
        return true;
    case VT_UI1:
        d = v.bVal;
        return true;
    case VT_R8:
        d = v.dblVal;
        return true;
    case VT_BOOL:
        // True counts as -1, so any nonzero boolVal gives the same number.
        d = v.boolVal ? -1 : 0;
        return true;
    case VT_BSTR: {
        std::string s = pl::ole::ToCp1252(v.bstrVal);
        const char* p = s.c_str();
        char* end = nullptr;
        // strtod sets errno on a range error but does not reset it, so an older error would spoil
        // a good number.
        errno = 0;
        d = std::strtod(p, &end);
        while (end && (*end == ' ' || *end == '\t'))
            ++end;
        // "12x" stops at the x and is refused; "1e999" is refused through errno.
        return end != p && end && *end == 0 && errno == 0 && std::isfinite(d);
    }
    default:
        return false;
    }
}

} // namespace

// The result is built in out and dest is replaced last. So dest may be src itself, and a failed
// conversion leaves it as it was.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT, VARTYPE vt) {
    if (!dest || !src)
        return E_INVALIDARG;
    VARIANT out;
    VariantInit(&out);
    out.vt = vt;
    if (src->vt == vt)
        return VariantCopy(dest, src);
    double d = 0;
    switch (vt) {
    case VT_EMPTY:
        break;
    case VT_I2:
    case VT_I4:
    case VT_BOOL:
    case VT_R8: {
        // Text that does not parse is a mismatch; a source kind that has no number at all, such as
        // VT_DISPATCH, is a bad type.
        if (!AsNumber(*src, d))
            return src->vt == VT_BSTR ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;
        if (vt == VT_R8) {
            out.dblVal = d;
            break;
        }
        if (vt == VT_BOOL) {
            out.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        }
        // A NaN compares false with both limits, so the range checks below would let it through to
        // the cast.
        if (!std::isfinite(d))
            return DISP_E_OVERFLOW;   // a NaN or an infinity is no integer
        // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
        double r = std::nearbyint(d); // to even, as automation rounds
        if (vt == VT_I2) {
            // The limits apply after rounding: 32767.4 fits as 32767, while 32767.5 becomes 32768
            // and overflows.
            if (r < SHRT_MIN || r > SHRT_MAX)
                return DISP_E_OVERFLOW;
            out.iVal = static_cast<SHORT>(r);
        } else {
            if (r < INT32_MIN || r > INT32_MAX)
                return DISP_E_OVERFLOW;
            out.lVal = static_cast<LONG>(r);
        }
        break;
    }
    case VT_BSTR: {
        std::string text;
        if (src->vt == VT_BOOL) {
            text = src->boolVal ? "True" : "False";
        } else if (src->vt == VT_EMPTY) {
            text = "";
        } else if (src->vt == VT_R8) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.15g", src->dblVal);
            text = buf;
        } else if (AsNumber(*src, d)) {
            // Only the integer kinds get here, since text to text was copied above, so the cast
            // drops no fraction.
            text = std::to_string(static_cast<long long>(d));
        } else {
            return DISP_E_TYPEMISMATCH;
        }
        out.bstrVal = pl::ole::AllocFromCp1252(text.data(), text.size());
        if (!out.bstrVal)
            return E_OUTOFMEMORY;
        break;
    }
    default:
        return DISP_E_BADVARTYPE;
    }
    VariantClear(dest);
    *dest = out;
    return S_OK;
}
