/*
 * Adapts the connection library's CNetvora to the INetvoraLink interface. The factory makes a link
 * that owns one CNetvora, and each operation passes straight through with its status code
 * unchanged.
 */
#include "online/cloud/NetvoraConnection.h"

#include "connection/manager/ConnectionComponents.h"
#include "connection/manager/Netvora.h"

namespace {

class CNetvoraLink : public INetvoraLink {
public:
    explicit CNetvoraLink(IConnectionComponents* pComponents)
        : m_netvora(pComponents ? pComponents : &CInstalledComponents::Get()) {}
    NetvoraStatusCode SetAuthorizationInfo(CAuthorizationInfo& info) override {
        // A static call: the authorization info goes to the class as a whole, not to this link's
        // m_netvora.
        return CNetvora::SetAuthorizationInfo(info);
    }
    NetvoraStatusCode Initialize() override { return m_netvora.Initialize(); }
    NetvoraStatusCode Configure() override { return m_netvora.Configure(); }
    NetvoraStatusCode Connect() override { return m_netvora.Connect(); }
    NetvoraStatusCode Disconnect() override { return m_netvora.Disconnect(); }
    NetvoraStatusCode IsConnected() override { return m_netvora.IsConnected(); }
    NetvoraStatusCode RequestUrl(CRequestUrl* request) override {
        return m_netvora.RequestUrl(request);
    }
    NetvoraStatusCode Cancel(CRequestUrl* request) override { return m_netvora.Cancel(request); }
    NetvoraStatusCode LaunchBrowser(CString& url) override { return m_netvora.LaunchBrowser(url); }

private:
    CNetvora m_netvora;
};

} // namespace

NetvoraFactory NetvoraConnectionFactory(IConnectionComponents* pComponents) {
    // The lambda keeps the bare pointer and uses it only when called, so pComponents must still
    // exist whenever the factory makes a link.
    return [pComponents] {
        return std::unique_ptr<INetvoraLink>(std::make_unique<CNetvoraLink>(pComponents));
    };
}
