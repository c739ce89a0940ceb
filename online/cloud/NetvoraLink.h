#pragma once
// The connection manager as the online manager uses it: one object, owned
// by the online manager, every operation answering a status code. The
// program binds the connection library's manager to it; tests script it.
#include "connection/manager/AuthorizationInfo.h"
#include "connection/manager/NetvoraStatus.h"
#include "connection/manager/RequestUrl.h"

#include <functional>
#include <memory>

class INetvoraLink {
public:
    virtual ~INetvoraLink() = default;
    virtual NetvoraStatusCode SetAuthorizationInfo(CAuthorizationInfo& info) = 0;
    virtual NetvoraStatusCode Initialize() = 0;
    virtual NetvoraStatusCode Configure() = 0;
    virtual NetvoraStatusCode Connect() = 0;
    virtual NetvoraStatusCode Disconnect() = 0;
    virtual NetvoraStatusCode IsConnected() = 0;
    // The caller keeps the request unchanged until its callback reported the
    // end, a cancel or a failure.
    virtual NetvoraStatusCode RequestUrl(CRequestUrl* request) = 0;
    virtual NetvoraStatusCode Cancel(CRequestUrl* request) = 0;
    virtual NetvoraStatusCode LaunchBrowser(CString& url) = 0;
};

// Makes the one connection manager; NULL when there is none to make.
using NetvoraFactory = std::function<std::unique_ptr<INetvoraLink>()>;
