#pragma once
// The connection manager for the online manager's tests: every answer
// scripted, every call counted, and transfers either reported by the test
// itself (Report) or handed to the real transfer library on loopback.
#include "connection/http/IspWinsockApp.h"
#include "connection/http/netvhttp.h"
#include "online/cloud/NetvoraLink.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ov::testing {

class FakeNetvora : public INetvoraLink {
public:
    // The transfer library keeps finished jobs, which point at our entries,
    // until it reaps them: it must let them go before the entries do.
    ~FakeNetvora() override {
        if (m_handedOver)
            CIspWinsockApp::Destroy();
    }

    // Answers; a queue is used up front to back, its last answer kept.
    long authorization = NETVORA_SUCCESS;
    std::deque<long> initialize{NETVORA_SUCCESS};
    std::deque<long> configure{NETVORA_CONFIG_CHANGED};
    std::deque<long> connect{NETVORA_SUCCESS};
    long disconnect = NETVORA_SUCCESS;
    long isConnected = NETVORA_NOT_CONNECTED;
    long requestUrl = NETVORA_SUCCESS;
    long browser = NETVORA_SUCCESS;
    // Connect and Disconnect move isConnected, as a dialer would.
    bool connectMoves = true;
    // Requests go to the transfer library (ispRequestUrl) instead of waiting
    // for Report.
    bool realTransfers = false;

    std::vector<std::string> calls;
    std::vector<CRequestUrl*> requests;
    std::vector<std::string> urls;
    std::vector<std::map<std::string, std::string>> posted;
    std::vector<std::string> browsed;
    CString user, password, realm, host;
    int cancels = 0;

    NetvoraStatusCode SetAuthorizationInfo(CAuthorizationInfo& info) override {
        calls.push_back("SetAuthorizationInfo");
        user = info.GetUserId();
        password = info.GetPassword();
        realm = info.GetRealm();
        host = info.GetHost();
        return authorization;
    }
    NetvoraStatusCode Initialize() override {
        calls.push_back("Initialize");
        if (realTransfers)
            ispInitialize();
        return Next(initialize);
    }
    NetvoraStatusCode Configure() override {
        calls.push_back("Configure");
        return Next(configure);
    }
    NetvoraStatusCode Connect() override {
        calls.push_back("Connect");
        const long r = Next(connect);
        if (r == NETVORA_SUCCESS && connectMoves)
            isConnected = NETVORA_CONNECTED;
        return r;
    }
    NetvoraStatusCode Disconnect() override {
        calls.push_back("Disconnect");
        if (disconnect == NETVORA_SUCCESS && connectMoves)
            isConnected = NETVORA_NOT_CONNECTED;
        return disconnect;
    }
    NetvoraStatusCode IsConnected() override { return isConnected; }
    NetvoraStatusCode RequestUrl(CRequestUrl* request) override {
        calls.push_back("RequestUrl");
        if (requestUrl != NETVORA_SUCCESS)
            return requestUrl;
        requests.push_back(request);
        urls.push_back(request->m_pURL ? static_cast<LPCTSTR>(*request->m_pURL) : "");
        std::map<std::string, std::string> fields;
        if (CMapStringToString* m = request->m_pPostFields) {
            POSITION pos = m->GetStartPosition();
            while (pos) {
                CString k, v;
                m->GetNextAssoc(pos, k, v);
                fields[static_cast<LPCTSTR>(k)] = static_cast<LPCTSTR>(v);
            }
        }
        posted.push_back(fields);
        m_entries.push_back(std::make_unique<CRequestUrlEntry>(request, nullptr));
        if (realTransfers) {
            m_handedOver = true;
            return ispRequestUrl(m_entries.back().get(), 0);
        }
        return NETVORA_SUCCESS;
    }
    NetvoraStatusCode Cancel(CRequestUrl* request) override {
        calls.push_back("Cancel");
        ++cancels;
        if (realTransfers)
            return ispCancel(request);
        if (onCancel)
            onCancel(request);
        return NETVORA_SUCCESS;
    }
    NetvoraStatusCode LaunchBrowser(CString& url) override {
        calls.push_back("LaunchBrowser");
        browsed.push_back(static_cast<LPCTSTR>(url));
        return browser;
    }

    // Reports a step of the last request's transfer through its callback.
    void Report(long major, long minor = 0, long total = -1, const char* majorText = "",
                const char* minorText = "") {
        if (m_entries.empty())
            throw std::logic_error("a report without a request");
        CRequestUrlEntry& e = *m_entries.back();
        if (major == NETVORA_REMOTE_ERROR) {
            e.m_pStatus->SetRemoteError(minor, minorText, majorText);
        } else if (major == NETVORA_SERVER_ERROR) {
            e.m_pStatus->SetServerError(minor, minorText, majorText);
        } else {
            e.m_pStatus->SetMajorCode(major);
            e.m_pStatus->SetMinorCode(minor);
        }
        e.m_lTotalBytes = total;
        e.m_pRequest->m_pCallback(reinterpret_cast<intptr_t>(&e), 0);
    }
    // What a cancel does to a scripted transfer (default: nothing yet).
    std::function<void(CRequestUrl*)> onCancel;

    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }

private:
    static long Next(std::deque<long>& q) {
        const long r = q.front();
        if (q.size() > 1)
            q.pop_front();
        return r;
    }
    std::vector<std::unique_ptr<CRequestUrlEntry>> m_entries;
    bool m_handedOver = false;
};

} // namespace ov::testing
