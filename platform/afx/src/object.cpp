/*
 * Supplies run-time type information for CObject classes. Kinship is answered by following
 * base-class links, and lookup by name searches a shared registry that ClassInit fills; both take
 * the same lock to reach the registry.
 */
#include "platform/afx/afx_object.h"

#include <cstring>
#include <mutex>
#include <vector>

// Schema 0xFFFF marks a class as not serializable, and the null base link ends the chain.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

namespace {

struct Registry {
    std::mutex lock;
    std::vector<CRuntimeClass*> classes;
};

Registry& Classes() {
    // Built on first use, so ClassInit objects in other source files can register during static
    // initialization, whatever the order.
    static Registry registry;
    return registry;
}

} // namespace

pl::afx::ClassInit::ClassInit(CRuntimeClass* pNewClass) {
    Registry& r = Classes();
    std::lock_guard<std::mutex> hold(r.lock);
    r.classes.push_back(pNewClass);
}

CObject* CRuntimeClass::CreateObject() {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

// A class counts as derived from itself.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (!lpszClassName)
        return nullptr;
    Registry& r = Classes();
    std::lock_guard<std::mutex> hold(r.lock);
    // With duplicate names the one registered first is found.
    for (CRuntimeClass* c : r.classes)
        if (std::strcmp(c->m_lpszClassName, lpszClassName) == 0)
            return c;
    return nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const {
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsSerializable() const {
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void CObject::Serialize(CArchive&) {}

void CObject::Dump(CDumpContext& dc) const {
    dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this)
       << "\n";
}
