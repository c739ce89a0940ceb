#pragma once
// The window manager's side of the user's other processes: their top-level
// windows behind handles of a range of their own, and the answers this
// process gives them from its message loop.
#include "platform/base/windef.h"

#include <string>
#include <vector>

namespace pl::user {

bool IsRemote(HWND hwnd);
// How long SendMessage waits for another process's answer.
DWORD HungLimitMs();
// Called by the message loop: starts listening once the process has a
// top-level window, and answers the requests that wait.
void ServeOtherProcesses();
// For the loop's poll set; -1 while not listening.
int OtherProcessesFd();
// Whether another process of the user might still send something (a wait in
// virtual time then waits in real time for it).
bool OtherProcessesMayCall();

HWND RemoteFindWindow(LPCSTR cls, LPCSTR title);
// The other programs' top-level windows, program by program, each in its z-order.
std::vector<HWND> RemoteTopLevelWindows();
BOOL RemoteIsWindow(HWND hwnd);
BOOL RemoteIsIconic(HWND hwnd);
BOOL RemoteIsWindowVisible(HWND hwnd);
HWND RemoteGetLastActivePopup(HWND hwnd);
int RemoteGetWindowText(HWND hwnd, LPSTR buf, int max);
DWORD RemoteGetWindowThreadProcessId(HWND hwnd, LPDWORD pid);
BOOL RemoteShowWindow(HWND hwnd, int cmd);
BOOL RemoteSetForegroundWindow(HWND hwnd);
BOOL RemotePostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// False on failure (the last error says which); the answer in *result.
bool RemoteSendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, DWORD timeoutMs, LRESULT* result);

// Registered message numbers shared by the user's processes (0 when refused).
UINT SharedMessageNumber(const std::string& name);

} // namespace pl::user
