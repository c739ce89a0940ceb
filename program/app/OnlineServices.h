#pragma once
// The online manager as the program's top connects it: the modal stop
// window over the frame for long transfers, the What's Online hub, the
// frame's Online menu, and the connection manager it owns.
#include "core/mainwin/FeatureQueries.h"
#include "online/cloud/Cloud.h"

#include <memory>

class CBaseWindow;

class COnlineHost : public ICloudHost {
public:
    std::unique_ptr<IOnlineStopWindow> MakeStopWindow() override;
    // The frame's hub, NULL until it was first made.
    CWnd* GetHubWindow() override;
    void SetWaitCursor(bool bOn) override;
};

// The frame's Online menu and its updates, answered by the manager.
class COnlineCommands : public IOnlineManager {
public:
    explicit COnlineCommands(CCloud& cloud) : m_cloud(cloud) {}
    BOOL IsAvailable() const override { return m_cloud.IsAvailable(); }
    BOOL IsOnline() const override { return m_cloud.IsOnline(); }
    BOOL IsDownloading() const override { return m_cloud.IsDownloading(); }
    BOOL IsConnectionExternal() const override { return m_cloud.IsConnectionNotOurs(); }
    BOOL IsIspNotConnected() const override { return m_cloud.IsIspNotConnected(); }
    void Connect() override { m_cloud.Connect(); }
    void Disconnect() override { m_cloud.Disconnect(); }
    void ChangeCacheDirectory() override { m_cloud.ChangeCacheDirectory(); }
    void DeleteDownloadedFiles() override { m_cloud.DeleteDownloadedFiles(); }
    void UpdateState() override { m_cloud.UpdateState(); }

private:
    CCloud& m_cloud;
};

// The connection manager the online manager is started with: the connection
// library's, over the dialers and transfer library installed beside the program.
NetvoraFactory OnlineConnectionFactory();
