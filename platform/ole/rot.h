#pragma once
// The running-object table, shared by the user's programs: an object
// registered in one is fetched by class id in another, whose calls on it go
// to the registering program's message loop (over the session's sockets; see
// platform/user/other_processes.h). What crosses is numbers and strings only.
// A call whose server has ended fails with RPC_E_DISCONNECTED, one it does not
// answer within 30 seconds with RPC_E_TIMEOUT; neither waits for ever.
#include "platform/ole/oleauto.h"

#define ACTIVEOBJECT_STRONG 0x0
#define ACTIVEOBJECT_WEAK 0x1

// A strong registration holds a reference until it is revoked.
HRESULT RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD dwFlags, DWORD* pdwRegister);
HRESULT RevokeActiveObject(DWORD dwRegister, void* pvReserved);
// This program's registration first, then the other programs'; MK_E_UNAVAILABLE
// when none has one.
HRESULT GetActiveObject(REFCLSID rclsid, void* pvReserved, IUnknown** ppunk);
