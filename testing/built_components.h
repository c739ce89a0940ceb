#pragma once
// The existing-connection dialer and the transfer library as the build made
// them, listed under their installed names for a connection manager of a
// test (the test program links with ov_plugin_host).
#include "connection/manager/ConnectionComponents.h"
#include "platform/dll/dll.h"

#include <string>
#include <vector>

namespace ov::testing {

class BuiltComponents : public IConnectionComponents {
public:
    BuiltComponents(std::string dialerPath, std::string httpPath)
        : m_dialer(std::move(dialerPath)), m_http(std::move(httpPath)) {}
    std::vector<CConnectionComponent> Find(LPCSTR pattern) const override {
        std::vector<CConnectionComponent> found;
        for (const CConnectionComponent& c : List())
            if (ComponentNameMatches(pattern, c.m_strFileName))
                found.push_back(c);
        return found;
    }
    HMODULE Load(LPCSTR fileName) override {
        for (const CConnectionComponent& c : List())
            if (ComponentNameMatches(c.m_strFileName, fileName))
                return pl::dll::LoadLibraryFromHostPath(static_cast<LPCSTR>(c.m_strHostPath));
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }

private:
    std::vector<CConnectionComponent> List() const {
        CConnectionComponent dialer, http;
        dialer.m_strFileName = "QDLGENRC.DLL";
        dialer.m_strHostPath = m_dialer.c_str();
        dialer.m_strCompatibility = "16";
        http.m_strFileName = "NETVHTTP.DLL";
        http.m_strHostPath = m_http.c_str();
        for (CConnectionComponent* c : {&dialer, &http}) {
            c->m_strFileVersion = "2.15";
            c->m_strProductVersion = "3.01";
        }
        return {dialer, http};
    }
    std::string m_dialer, m_http;
};

} // namespace ov::testing
