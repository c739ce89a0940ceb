#pragma once
// Remote Access: the phone book's entries, their saved dial parameters,
// dialling, hanging up and the connections that are up, as the dialers use
// them. Behind the calls sits a back end: the system's own network
// connections (NetworkManager over the system bus, where it runs; none
// where it does not), or one a test supplies.
#include "platform/base/windef.h"

#include <memory>
#include <string>
#include <vector>

#define RAS_MaxEntryName 256
#define RAS_MaxPhoneNumber 128
#define RAS_MaxCallbackNumber 128
#define RAS_MaxDeviceType 16
#define RAS_MaxDeviceName 128
#define UNLEN 256
#define PWLEN 256
#define DNLEN 15

// Answers of the calls (0 is success).
#define PENDING 600
#define ERROR_INVALID_PORT_HANDLE 601
#define ERROR_BUFFER_TOO_SMALL 603
#define ERROR_CANNOT_FIND_PHONEBOOK_ENTRY 623
#define ERROR_NO_CONNECTION 668
#define ERROR_LINE_BUSY 676
#define ERROR_NO_ANSWER 678
#define ERROR_NO_CARRIER 679
#define ERROR_AUTHENTICATION_FAILURE 691

OV_DECLARE_HANDLE(HRASCONN);

typedef enum tagRASCONNSTATE {
    RASCS_OpenPort = 0,
    RASCS_PortOpened,
    RASCS_ConnectDevice,
    RASCS_DeviceConnected,
    RASCS_Authenticate = 7,
    RASCS_Authenticated = 14,
    RASCS_Connected = 0x2000,
    RASCS_Disconnected,
} RASCONNSTATE;

typedef struct tagRASENTRYNAME {
    DWORD dwSize;
    CHAR szEntryName[RAS_MaxEntryName + 1];
} RASENTRYNAME, *LPRASENTRYNAME;

typedef struct tagRASDIALPARAMS {
    DWORD dwSize;
    CHAR szEntryName[RAS_MaxEntryName + 1];
    CHAR szPhoneNumber[RAS_MaxPhoneNumber + 1];
    CHAR szCallbackNumber[RAS_MaxCallbackNumber + 1];
    CHAR szUserName[UNLEN + 1];
    CHAR szPassword[PWLEN + 1];
    CHAR szDomain[DNLEN + 1];
} RASDIALPARAMS, *LPRASDIALPARAMS;

typedef struct tagRASCONN {
    DWORD dwSize;
    HRASCONN hrasconn;
    CHAR szEntryName[RAS_MaxEntryName + 1];
    CHAR szDeviceType[RAS_MaxDeviceType + 1];
    CHAR szDeviceName[RAS_MaxDeviceName + 1];
} RASCONN, *LPRASCONN;

typedef struct tagRASCONNSTATUS {
    DWORD dwSize;
    RASCONNSTATE rasconnstate;
    DWORD dwError;
    CHAR szDeviceType[RAS_MaxDeviceType + 1];
    CHAR szDeviceName[RAS_MaxDeviceName + 1];
} RASCONNSTATUS, *LPRASCONNSTATUS;

typedef struct tagRASDIALEXTENSIONS RASDIALEXTENSIONS, *LPRASDIALEXTENSIONS;

// The phone book is the default one (lpszPhonebook NULL); sizes are in bytes.
DWORD RasEnumEntries(LPCSTR reserved, LPCSTR lpszPhonebook, LPRASENTRYNAME lprasentryname,
                     LPDWORD lpcb, LPDWORD lpcEntries);
// Fills user name, password and domain saved for the entry named in the
// parameters; *lpfPassword says whether a password was saved.
DWORD RasGetEntryDialParams(LPCSTR lpszPhonebook, LPRASDIALPARAMS lprasdialparams,
                            LPBOOL lpfPassword);
// Synchronous only (no notifier). On failure *lphRasConn may still hold a
// handle, which RasHangUp frees.
DWORD RasDial(LPRASDIALEXTENSIONS lpRasDialExtensions, LPCSTR lpszPhonebook,
              LPRASDIALPARAMS lpRasDialParams, DWORD dwNotifierType, LPVOID lpvNotifier,
              HRASCONN* lphRasConn);
DWORD RasHangUp(HRASCONN hrasconn);
DWORD RasEnumConnections(LPRASCONN lprasconn, LPDWORD lpcb, LPDWORD lpcConnections);
// ERROR_INVALID_HANDLE once the connection is gone.
DWORD RasGetConnectStatus(HRASCONN hrasconn, LPRASCONNSTATUS lprasconnstatus);

namespace pl::ras {

struct Entry {
    std::string name;
    std::string userName; // saved dial parameters
    std::string password;
    std::string domain;
};

struct Connection {
    unsigned id;
    std::string entry;
    RASCONNSTATE state;
};

// What the calls run on.
class Backend {
public:
    virtual ~Backend() = default;
    virtual std::vector<Entry> Entries() = 0;
    // 0 with the new connection's id, or an error (then id may name a
    // partial connection that HangUp frees, or 0).
    virtual DWORD Dial(const RASDIALPARAMS& params, unsigned* id) = 0;
    virtual DWORD HangUp(unsigned id) = 0;
    virtual std::vector<Connection> Connections() = 0;
};

// The system's network connections (NetworkManager), or none.
std::unique_ptr<Backend> SystemBackend();
// Replaces the back end (null: the system's); the earlier one is returned.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);
Backend& CurrentBackend();

// A back end scripted by a test: its phone book, what each dial answers, a
// connection another program made, and hang-ups that fail.
class ScriptedBackend : public Backend {
public:
    std::vector<Entry> entries;
    std::vector<DWORD> dialAnswers; // taken in turn; 0 when used up
    DWORD hangUpAnswer = 0;
    bool partialOnFailure = true; // a failed dial leaves a handle to free
    std::vector<std::string> dialled;
    std::vector<unsigned> hungUp;
    std::vector<RASDIALPARAMS> dialParams;

    // A connection made by another program.
    unsigned AddForeignConnection(const std::string& entry);
    // The line drops: the connection is gone.
    void Drop(unsigned id);
    size_t UpCount() const;

    std::vector<Entry> Entries() override { return entries; }
    DWORD Dial(const RASDIALPARAMS& params, unsigned* id) override;
    DWORD HangUp(unsigned id) override;
    std::vector<Connection> Connections() override;

private:
    std::vector<Connection> m_connections;
    unsigned m_next = 1;
};

} // namespace pl::ras
