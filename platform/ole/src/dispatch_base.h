#pragma once
// What every IDispatch of the layer shares: its interfaces, no type
// information, and a list of variants that clears itself.
#include "platform/ole/oleauto.h"

#include <vector>

namespace pl::ole {

class DispatchBase : public IDispatch {
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** out) override {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD(GetTypeInfoCount)(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

protected:
    virtual ~DispatchBase() = default;
};

// Variants, each VT_EMPTY to begin with and cleared at the end.
class VariantList {
public:
    explicit VariantList(size_t n) : m_v(n) {
        for (auto& v : m_v)
            VariantInit(&v);
    }
    ~VariantList() {
        for (auto& v : m_v)
            VariantClear(&v);
    }
    VariantList(const VariantList&) = delete;
    VariantList& operator=(const VariantList&) = delete;
    VARIANT& operator[](size_t i) { return m_v[i]; }
    VARIANT* data() { return m_v.data(); }
    size_t size() const { return m_v.size(); }

private:
    std::vector<VARIANT> m_v;
};

} // namespace pl::ole
