#pragma once
// What every dialer plug-in exports and what it hands out: the connection
// types it offers (a fixed table in its data) and one information record per
// type. The manager and the configuration sheet bind the eight dlr functions
// by name; the ordinal table offers them, and the status accessors, by number.
#include "connection/manager/NetvoraStatus.h"
#include "platform/afx/afx_coll.h"
#include "platform/afx/afx_object.h"
#include "platform/afx/afx_string.h"

#define DIALER_EXPORT extern "C" __attribute__((visibility("default")))

// How the configuration tree shows a connection type.
enum : int {
    DIALER_KIND_CONNECTION = 0, // selectable, at the top level
    DIALER_KIND_GROUP = 1,      // heading; merged by name across plug-ins
    DIALER_KIND_CHILD = 2,      // selectable, under the heading before it
    DIALER_KIND_HEADING = 3,    // heading that cannot be chosen
};

// One entry of a plug-in's connection-type table.
struct DIALER_TYPE_ENTRY {
    DWORD cbSize;
    char szSupportDll[50];
    char szDialerDll[50];
    char szName[50];
    WORD wNumber;
    LONG nKind;
    DWORD dwFlags;
};

// A connection type as a plug-in hands it out; the caller of dlrInformation
// owns and deletes the records.
class CDialerInfo : public CObject {
    DECLARE_DYNAMIC(CDialerInfo)
public:
    CDialerInfo() = default;
    explicit CDialerInfo(const DIALER_TYPE_ENTRY& entry)
        : m_strSupportDll(entry.szSupportDll), m_strDialerDll(entry.szDialerDll),
          m_strName(entry.szName), m_wNumber(entry.wNumber), m_nKind(entry.nKind) {}

    CString m_strSupportDll;
    CString m_strDialerDll;
    CString m_strName;
    WORD m_wNumber = 0;
    int m_nKind = DIALER_KIND_GROUP;
};

typedef int (*DLR_INFORMATION)(CObArray* list);
typedef int (*DLR_CONNECT)();
typedef int (*DLR_DISCONNECT)();
typedef int (*DLR_IS_CONNECTED)();
typedef int (*DLR_CONFIGURE)();
typedef int (*DLR_LAUNCH_BROWSER)(CString& url);
typedef int (*DLR_SETUP_WINSOCK)();
typedef int (*DLR_SET_CONNECTION_TYPE)(CString& name);

// Ordinals of the exports.
enum : WORD {
    DLR_ORD_INFORMATION = 1,
    DLR_ORD_CONNECT = 2,
    DLR_ORD_DISCONNECT = 3,
    DLR_ORD_IS_CONNECTED = 4,
    DLR_ORD_CONFIGURE = 5,
    DLR_ORD_LAUNCH_BROWSER = 6,
    DLR_ORD_SETUP_WINSOCK = 7,
    DLR_ORD_SET_CONNECTION_TYPE = 8,
    DLR_ORD_STATUS_ASSIGN = 9,
    DLR_ORD_STATUS_GET_MAJOR_CODE = 10,
    DLR_ORD_STATUS_GET_MAJOR_DESC = 11,
    DLR_ORD_STATUS_GET_MINOR_CODE = 12,
    DLR_ORD_STATUS_GET_MINOR_DESC = 13,
    DLR_ORD_STATUS_GET_RAW_STATUS_CODE = 14,
    DLR_ORD_STATUS_SET_RAW_STATUS_CODE = 15,
};
