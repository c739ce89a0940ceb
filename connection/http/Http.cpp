/*
 * Fetches one address over HTTP into a file, as a job driven by window messages. The socket's
 * notifications wait in a queue, and each posted dispatch message takes one and passes it to its
 * handler: sending opens a temporary file and writes the request, receiving parses the head and
 * stores the body, and closing checks the length and moves the file to its destination. Success,
 * error and cancel all go through End, which marks the job done so that later events are ignored.
 * The callback may cancel the job, so that mark is tested again after it runs.
 */
#include "connection/http/Http.h"

#include "connection/http/InetMessages.h"
#include "connection/manager/AuthorizationInfo.h"
#include "connection/settings/netvcmn.h"
#include "platform/afx/afx_exception.h"
#include "platform/fs/fileapi.h"
#include "platform/user/winuser.h"

#include <cstdlib>
#include <cstring>

namespace {

// System error numbers of the two file failures that have no error of their own.
constexpr long kErrorWriteFault = 29;
constexpr long kErrorCannotMake = 82;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: that day itself gives 0, and 1 January, as month 10 of the shifted year,
    // gives (1530 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // There are 146097 days in 400 years, and the last number moves the origin to 1970. For
    // 1970-01-01 the era is 4 and the day within it 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

} // namespace

// A setting that is missing, empty, zero, negative or not a number gives the fallback. Digits
// followed by other text count up to the text, so "30s" is 30 milliseconds.
UINT CHttp::TimeoutSetting(LPCSTR key, UINT fallback) {
    char text[32] = {};
    if (dlrGetNetvoraStrData(key, text, sizeof text) == 0 || !text[0])
        return fallback;
    const long v = std::strtol(text, nullptr, 10);
    return v > 0 ? static_cast<UINT>(v) : fallback;
}

// Throws before anything is set up if the entry lacks its request, address or destination. The
// entry and request are only borrowed: the destructor lets go of them without deleting them.
CHttp::CHttp(CRequestUrlEntry* entry, IHttpJobHost* host) : m_pHost(host) {
    if (!entry || !entry->m_pRequest || !entry->m_pRequest->m_pURL ||
        !entry->m_pRequest->m_pDestination)
        AfxThrowMemoryException();
    m_pEntry = entry;
    m_pRequest = entry->m_pRequest;
    m_pStatus = entry->m_pStatus;
    m_pCallback = m_pRequest->m_pCallback;
    const CString& destination = *m_pRequest->m_pDestination;
    std::strncpy(m_szDestination, destination, sizeof m_szDestination - 1);
    m_strDestination = m_szDestination;
    m_url = ParseUrl(*m_pRequest->m_pURL, "http");
    m_connectTimeoutMs = TimeoutSetting("ConnectTimeout", kDefaultConnectTimeoutMs);
    m_receiveTimeoutMs = TimeoutSetting("ReceiveTimeout", kDefaultReceiveTimeoutMs);
    logNetvora("...Access URL: '%s'", static_cast<LPCSTR>(*m_pRequest->m_pURL));
    logNetvora("...Destination: '%s'", m_szDestination);
    if (m_pRequest->m_pPostFields)
        m_PostData = EncodePostData(*m_pRequest->m_pPostFields);

    // One timer serves both limits. It runs with the connect limit from here until the request is
    // composed, when the receive limit replaces it.
    ArmTimeout(m_connectTimeoutMs);
    // With a proxy the socket goes to the proxy's host and port, and the mode is remembered
    // because ComposeRequest needs it when the request is written.
    if (dlrGetFirewallType() == 1) {
        m_bProxyMode = TRUE;
        char proxy[256] = {};
        char proxyPort[256] = {};
        _dlrGetHttpProxy(proxy, 255);
        _dlrGetHttpProxyPort(proxyPort, 255);
        m_pTcpIpConnection =
            std::make_unique<CTcpIp>(proxy, static_cast<UINT>(std::atoi(proxyPort)), &m_pool, this);
    } else {
        const int port = m_url.PortNumber();
        if (port == 0) {
            // Not a port: the connection cannot be made; said as a refusal would be.
            m_pTcpIpConnection = std::make_unique<CTcpIp>("", 0, &m_pool, this);
        } else {
            m_pTcpIpConnection =
                std::make_unique<CTcpIp>(m_url.Host, static_cast<UINT>(port), &m_pool, this);
        }
    }
    // Picks up whatever was queued while the connection was being built. If a dispatch message is
    // already on its way, this does nothing.
    PostDispatch();
}

// Also ends a job that is still running, without a status or callback, and removes its temporary
// file. The connection is destroyed before the pool is emptied because it was given the pool to
// work with.
CHttp::~CHttp() {
    logNetvora("CHTTP::~CHTTP() - begin job rundown...\n");
    KillTimer(kTimeoutTimer);
    if (m_pOutput)
        CleanupOutputFile(TRUE);
    m_pEntry = nullptr;
    m_pRequest = nullptr;
    m_pStatus = nullptr;
    m_pTcpIpConnection.reset();
    m_pool.FreeAll();
    logNetvora("CHTTP::~CHTTP() - End job rundown...\n");
}

// Setting a timer that is already running starts it afresh, so each arrival of data gains the full
// time again. A limit of 0 leaves the timer as it was.
void CHttp::ArmTimeout(UINT ms) {
    if (m_hWnd && ms)
        SetTimer(kTimeoutTimer, ms, nullptr);
}

// The flag keeps at most one dispatch message waiting, however many notifications arrive before it
// is handled.
void CHttp::PostDispatch() {
    if (!m_bDispatchPosted && m_hWnd) {
        m_bDispatchPosted = TRUE;
        PostMessage(INET_DISPATCH);
    }
}

void CHttp::OnNotificationQueued() {
    if (!m_bDone)
        PostDispatch();
}

LRESULT CHttp::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimeoutTimer) {
        // Windows timers repeat, so it is stopped at once and the timeout is raised a single time.
        // It reaches OnCommAbort, which reports it as a remote error.
        KillTimer(kTimeoutTimer);
        // Handled in turn by the dispatch, never in the middle of another handler.
        if (!m_bDone && m_pTcpIpConnection && !m_pTcpIpConnection->IsClosing())
            m_pTcpIpConnection->InsertAbort(NETVORA_TIMEOUT);
        return 0;
    }
    return CInet::WindowProc(message, wParam, lParam);
}

// The count covers handlers and callbacks that are nested in one another. The host hears that the
// job is idle only when the outermost one leaves after the end, so members must not be touched
// after a call that can bring the count to 0.
void CHttp::LeaveHandler() {
    --m_nBusy;
    if (m_nBusy == 0 && m_bDone && m_pHost)
        m_pHost->JobIdle(this);
}

void CHttp::OnDispatch() {
    // Cleared before the early returns, so a notification that arrives during the handler can post
    // the next message.
    m_bDispatchPosted = FALSE;
    // A callback that pumps messages can bring this back in: the outer call goes on.
    if (m_bDispatching || m_bDone)
        return;
    if (!m_pTcpIpConnection || m_pTcpIpConnection->IsClosing()) {
        logNetvora("CHttp::DispatchCenter -- m_pTcpIpConnection is NULL; returning without "
                   "posting a message\n");
        return;
    }
    CNotification n;
    if (!m_pTcpIpConnection->TakeFirst(n))
        return; // the socket posts again when something comes
    logNetvora("CHttp::DispatchCenter -- Processing the message\n");
    static const char* const kNames[] = {"OnCommAbort",     "OnCommSend",    "OnCommReceive",
                                         "OnCommOutOfBand", "OnCommConnect", "OnCommClose",
                                         "OnCommAccept",    "OnCommTimeout"};
    // The names are indexed by distance from INET_ABORT, so their order has to follow the message
    // numbers. An unknown number logs as "?".
    const char* name = n.id >= INET_ABORT && n.id <= INET_TIMEOUT ? kNames[n.id - INET_ABORT] : "?";
    ++m_nBusy;
    m_bDispatching = TRUE;
    logNetvora("CHttp::DispatchCenter -- Calling %s\n", name);
    CallHandler(n.id, n.error, n.buffer);
    if (n.id == INET_ABORT || n.id == INET_CLOSE)
        logNetvora("CHttp::DispatchCenter -- Finished %s, setting m_bDone to TRUE\n", name);
    else
        logNetvora("CHttp::DispatchCenter -- Finished %s\n", name);
    m_bDispatching = FALSE;
    // One notification is handled per message, leaving the window free for others in between. A
    // nested call may have used up a message without taking anything, so the queue is looked at
    // again here.
    if (!m_bDone && m_pTcpIpConnection && !m_pTcpIpConnection->IsEmpty())
        PostDispatch();
    LeaveHandler();
}

void CHttp::CallCallback() {
    if (!m_pCallback || !m_pEntry)
        return;
    // Counted as busy because the callback may cancel the job, and the host must not hear of an
    // idle job while the callback is still running.
    ++m_nBusy;
    m_pCallback(reinterpret_cast<intptr_t>(m_pEntry), 0);
    LeaveHandler();
}

void CHttp::End() {
    m_bDone = TRUE;
    if (m_hWnd)
        KillTimer(kTimeoutTimer);
    // The host is told of the end once, even if End is called again. That happens before the final
    // status is set and the callback runs, whereas JobIdle follows them.
    if (!m_bEndedSaid) {
        m_bEndedSaid = TRUE;
        if (m_pHost)
            m_pHost->JobEnded(this);
    }
}

void CHttp::CloseSocket() {
    if (m_pTcpIpConnection && !m_pTcpIpConnection->IsClosing())
        m_pTcpIpConnection->CloseConnection();
}

BOOL CHttp::CreateOutputFile() {
    CString folder;
    // The temporary file goes into the destination's own folder, since the final move does not
    // allow copying to another volume. "C:\out\page.htm" gives "C:\out\", "C:page.htm" gives "C:",
    // and a bare name gives the current folder.
    int cut = m_strDestination.ReverseFind('\\');
    if (cut < 0)
        cut = m_strDestination.ReverseFind('/');
    if (cut < 0)
        cut = m_strDestination.ReverseFind(':');
    folder = cut >= 0 ? m_strDestination.Left(cut + 1) : CString(".");
    char name[MAX_PATH + 1] = {};
    // With 0 as its number, GetTempFileName creates the file as well as naming it, which is why a
    // failed open below has to delete it.
    if (GetTempFileName(folder, "NETVORA", 0, name) == 0)
        return FALSE;
    m_strTempFile = name;
    auto file = std::make_unique<CFile>();
    CFileException error;
    if (!file->Open(m_strTempFile,
                    CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive |
                        CFile::typeBinary,
                    &error)) {
        DeleteFile(m_strTempFile);
        // Set after the delete, which could overwrite the error that the caller is going to read.
        SetLastError(static_cast<DWORD>(error.m_lOsError));
        return FALSE;
    }
    m_pOutput = std::move(file);
    return TRUE;
}

int CHttp::OnCommSend(int, CNetBuffer*) {
    logNetvora("CHttp::OnCommSend\n");
    if (m_bDone)
        return 0;
    // The first send notification opens the file and composes the request. Later ones skip this
    // and carry on with the unsent rest.
    if (!m_bRequestComposed) {
        logNetvora("CHttp::OnCommSend -- Creating Output File\n");
        if (!m_pOutput && !CreateOutputFile()) {
            // Nothing could be kept of the body: said now, not after the fetch.
            const long err = static_cast<long>(GetLastError());
            // A last error of 0 would read as no error, so a fixed number replaces it. The
            // destination is named if not even a temporary name was made.
            ErrorReport(NETVORA_FILE_ERROR, err ? err : kErrorCannotMake,
                        m_strTempFile.IsEmpty() ? m_szDestination : m_strTempFile);
            return 0;
        }
        logNetvora(m_PostData.IsEmpty()
                       ? "CHttp::OnCommSend -- m_PostData is empty; Doing a GET\n"
                       : "CHttp::OnCommSend -- m_PostData is NOT empty; Doing a POST\n");
        CAuthorizationInfo auth;
        logNetvora("szHostName = %s, pstrHost = %s", static_cast<LPCSTR>(auth.GetHost()),
                   static_cast<LPCSTR>(m_url.Host));
        const CHttpRequestText request = ComposeRequest(m_url, m_bProxyMode, m_PostData, &auth);
        logNetvora("Length of requestHeaders = %d", request.text.GetLength());
        logNetvora("%s", static_cast<LPCSTR>(request.logged));
        m_strRequest = request.text;
        m_bRequestComposed = TRUE;
        m_pEntry->m_lBytesSoFar = 0;
        ArmTimeout(m_receiveTimeoutMs);
    }
    // What the socket does not take now goes with its next send notification.
    while (!m_strRequest.IsEmpty()) {
        // If the socket takes 512 of 700 bytes, the remaining 188 are offered again at once, until
        // all are gone or the socket would block.
        const int n =
            m_pTcpIpConnection->Send(static_cast<LPCSTR>(m_strRequest), m_strRequest.GetLength());
        if (n == SOCKET_ERROR) {
            const int err = CAsyncSocket::GetLastError();
            if (err == WSAEWOULDBLOCK)
                break;
            logNetvora("Error connecting to remote Host (%d)", err);
            ErrorReport(NETVORA_REMOTE_ERROR, err, "Error connecting to remote host");
            return 0;
        }
        logNetvora("Bytes sent = %d", n);
        m_strRequest = m_strRequest.Mid(n);
    }
    return 0;
}

// Every way out gives the buffer back to the pool, and the error paths do so before reporting,
// because the report runs the callback.
int CHttp::OnCommReceive(int, CNetBuffer* pBuffer) {
    m_bReceiving = TRUE;
    logNetvora("CHttp::OnCommReceive\n");
    if (m_bDone || !pBuffer) {
        m_pool.GiveBack(pBuffer);
        m_bReceiving = FALSE;
        return 0;
    }
    ArmTimeout(m_receiveTimeoutMs);
    // The head may be spread over several buffers, and the last of them may also hold the start of
    // the body. If 220 of 300 bytes complete the head, the other 80 stay unread and are written
    // below.
    if (!m_head.Complete()) {
        const size_t used =
            m_head.Feed(pBuffer->Unread(), static_cast<size_t>(pBuffer->UnreadSize()));
        pBuffer->AdvanceRead(static_cast<int>(used));
        if (m_head.Refused()) {
            m_bReceiving = FALSE;
            m_pool.GiveBack(pBuffer);
            ErrorReport(NETVORA_REMOTE_ERROR, NETVORA_REMOTE_NO_HEADER,
                        "Remote host sent no valid response header");
            return 0;
        }
        if (m_head.Complete()) {
            for (const CString& line : m_head.MalformedLines())
                logNetvora("Malformed response header entry: '%s'\n", static_cast<LPCSTR>(line));
            m_lContentLength = m_head.ContentLength();
            const int status = m_head.StatusCode();
            // Dividing by 100 leaves the class: 301 gives 3 and 404 gives 4. Redirects are thus
            // reported as server errors and not followed.
            if (status / 100 != 1 && status / 100 != 2) {
                logNetvora("Reporting Server Response error: code %d : %s\n", status,
                           static_cast<LPCSTR>(m_head.Reason()));
                // Bounded, and only the start: the rest is the server's body.
                logNetvora("...Pending data in buffer: \n%.*s\n++++++++++++++++++\n",
                           pBuffer->UnreadSize() < 256 ? pBuffer->UnreadSize() : 256,
                           pBuffer->Unread());
                m_bReceiving = FALSE;
                m_pool.GiveBack(pBuffer);
                ErrorReport(NETVORA_SERVER_ERROR, status, m_head.Reason());
                return 0;
            }
            logNetvora("Reporting start of XFER: Content-length %d\n",
                       static_cast<int>(m_lContentLength));
            m_pStatus->SetXferBegin(status);
            m_pEntry->m_lTotalBytes = m_lContentLength;
            m_bTransferring = TRUE;
            CallCallback();
            // If the callback cancelled the job, the temporary file is already gone, so the rest
            // of the buffer must not be written.
            if (m_bDone) {
                m_bReceiving = FALSE;
                m_pool.GiveBack(pBuffer);
                return 0;
            }
        }
    }
    if (m_head.Complete() && pBuffer->UnreadSize() > 0) {
        const int n = pBuffer->UnreadSize();
        long osError = 0;
        if (!m_pOutput) {
            osError = ERROR_INVALID_HANDLE;
        } else {
            try {
                m_pOutput->Write(pBuffer->Unread(), static_cast<UINT>(n));
            } catch (CFileException* e) {
                // The exception arrives as a pointer and must be deleted here. An error number of
                // 0 is replaced so that the test below still sees the failure.
                osError = e->m_lOsError ? e->m_lOsError : kErrorWriteFault;
                e->Delete();
            }
        }
        pBuffer->AdvanceRead(n);
        if (osError) {
            m_bReceiving = FALSE;
            m_pool.GiveBack(pBuffer);
            ErrorReport(NETVORA_FILE_ERROR, osError, m_strTempFile);
            return 0;
        }
        // Only bytes that were really written are counted. OnCommClose compares this total with
        // the announced length.
        m_lBytesWritten += n;
        m_pStatus->SetXferProgress(m_lBytesWritten);
        m_pEntry->m_lBytesSoFar = m_lBytesWritten;
        CallCallback();
    }
    m_pool.GiveBack(pBuffer);
    logNetvora("CHttp::OnCommReceive exit\n");
    m_bReceiving = FALSE;
    return 0;
}

int CHttp::OnCommClose(int, CNetBuffer*) {
    logNetvora("CHttp::OnCommClose\n");
    logNetvora("Filesize = %d, BytesReadsoFar = %d", static_cast<int>(m_pEntry->m_lTotalBytes),
               static_cast<int>(m_pEntry->m_lBytesSoFar));
    if (m_bDone)
        return 0;
    // Body notifications still queued come first; a close left alone is handled now.
    if (m_pEntry->m_lTotalBytes >= 0 && m_lBytesWritten == 0 && m_pTcpIpConnection &&
        !m_pTcpIpConnection->IsEmpty()) {
        m_pTcpIpConnection->Append(CNotification{INET_CLOSE, 0, nullptr});
        return 0;
    }
    if (!m_head.HasStatusLine() || !m_head.Complete()) {
        ErrorReport(NETVORA_REMOTE_ERROR, NETVORA_REMOTE_NO_HEADER,
                    "Remote host closed connection without sending response");
        return 0;
    }
    if (m_bTransferring && !m_pOutput) {
        logNetvora("CHttp::OnCommClose() -- File handle to temporary file is invalid!");
        ErrorReport(NETVORA_FILE_ERROR, ERROR_INVALID_HANDLE, m_szDestination);
        return 0;
    }
    // A negative length means that none is known, and then the close itself marks the end of the
    // body. With 1000 bytes announced and 800 written, the fetch has failed.
    if (m_bTransferring && m_lContentLength >= 0 && m_lBytesWritten != m_lContentLength) {
        ErrorReport(NETVORA_REMOTE_ERROR, NETVORA_REMOTE_CLOSED, "Remote connection was closed");
        return 0;
    }
    CloseSocket();
    // Must come before End: a failed move is reported through ErrorReport, which does nothing once
    // the job is done.
    if (!CleanupOutputFile(FALSE))
        return 0; // reported there
    logNetvora("Reporting Sucessful end of XFER\n");
    End();
    m_pStatus->SetXferEnd();
    CallCallback();
    m_pool.FreeAll();
    return 0;
}

// Timeouts arrive here too, with NETVORA_TIMEOUT as the code. After the end of the job the
// notification is only logged.
int CHttp::OnCommAbort(int nErrorCode, CNetBuffer*) {
    logNetvora("CHttp::OnCommAbort\n");
    logNetvora("............nErrorCode: %d (0x%x)\n", nErrorCode, nErrorCode);
    if (!m_bDone)
        ErrorReport(NETVORA_REMOTE_ERROR, nErrorCode, "");
    return NETVORA_REMOTE_ERROR;
}

int CHttp::OnCommAccept(int, CNetBuffer*) {
    logNetvora("CHttp::OnCommAccept\n");
    return 0;
}

int CHttp::OnCommConnect(int, CNetBuffer*) {
    logNetvora("CHttp::OnCommConnect\n");
    return 0;
}

int CHttp::OnCommOutOfBand(int, CNetBuffer*) {
    logNetvora("CHttp::OnCommOutOfBand\n");
    return 0;
}

int CHttp::OnCommTimeout(int, CNetBuffer*) {
    logNetvora("CHttp::OnCommTimeout\n");
    return 0;
}

// TRUE means that no file was open or that it now stands at its destination. FALSE means that it
// was removed, either on request or because the move failed.
BOOL CHttp::CleanupOutputFile(BOOL remove) {
    if (!m_pOutput)
        return TRUE;
    // The file was opened for exclusive use, so it has to be closed before it can be moved or
    // deleted. Dropping the pointer also makes the second cleanup, from within ErrorReport below,
    // do nothing.
    m_pOutput->Abort();
    m_pOutput.reset();
    if (remove) {
        DeleteFile(m_strTempFile);
        return FALSE;
    }
    if (!MoveFileEx(m_strTempFile, m_szDestination, MOVEFILE_REPLACE_EXISTING)) {
        // Read before the delete, which could replace it with an error of its own.
        const long err = static_cast<long>(GetLastError());
        DeleteFile(m_strTempFile);
        logNetvora("CHttp::CleanupOutputFile was unsuccessful in renaming from '%s' to '%s'!\n",
                   static_cast<LPCSTR>(m_strTempFile), m_szDestination);
        ErrorReport(NETVORA_FILE_ERROR, err, m_szDestination);
        return FALSE;
    }
    SetFileDates();
    return TRUE;
}

// Gives the file the server's Last-Modified time. Without that header, or with a date that cannot
// be read, the file keeps the dates it has.
void CHttp::SetFileDates() {
    const CString modified = m_head.Header("last-modified");
    if (modified.IsEmpty())
        return;
    SYSTEMTIME t;
    if (!ParseHttpDate(modified, &t) || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1)
        return;
    // Seconds since 1970: 2 January 1970 at 00:01:05 gives 86400 + 60 + 5 = 86465. The day count
    // is 64 bits wide, so the product does not overflow.
    const int64_t seconds = DaysFromCivil(t.wYear, t.wMonth, t.wDay) * 86400 + t.wHour * 3600 +
                            t.wMinute * 60 + t.wSecond;
    // The file is complete and in place: a date that cannot be set is only logged.
    try {
        CFileStatus status;
        if (!CFile::GetStatus(m_szDestination, status)) {
            logNetvora("CHttp::SetFileDates was unable to find file '%s'\n", m_szDestination);
            return;
        }
        status.m_ctime = status.m_mtime = status.m_atime = CTime(seconds);
        CFile::SetStatus(m_szDestination, status);
    } catch (CFileException* e) {
        logNetvora("CHttp::SetFileDates was unable to find file '%s'\n", m_szDestination);
        e->Delete();
    }
}

// The first report wins and later ones are dropped. The socket and file are finished with before
// the status is set, and the callback comes last so that it finds everything in its final state.
void CHttp::ErrorReport(long errorClass, long error, LPCSTR text) {
    if (m_bDone)
        return;
    End();
    CloseSocket();
    // The text may point into m_strTempFile, which the cleanup leaves unchanged for this reason:
    // clearing it there would spoil the message used below.
    CleanupOutputFile(TRUE);
    // The status keeps the number as it came, while the class-specific calls below get the mapped
    // one.
    m_pStatus->SetRawStatusCode(error);
    const long minor = MapSocketError(error);
    const char* className = "Unknown Error";
    switch (errorClass) {
    case NETVORA_FILE_ERROR:
        m_pStatus->SetFileError(text, minor);
        className = "FILE_ERROR";
        break;
    case NETVORA_REMOTE_ERROR:
        m_pStatus->SetRemoteError(minor, text, "Remote error");
        className = "REMOTE_ERROR";
        break;
    case NETVORA_SERVER_ERROR:
        m_pStatus->SetServerError(minor, text, "Server error");
        className = "SERVER_ERROR";
        break;
    default:
        m_pStatus->SetUnknownError(minor, text, "Unexpected error");
        break;
    }
    logNetvora("Reporting a %s class error.\n\t Error Code: %d\n\tMessage text: %s\n", className,
               static_cast<int>(error), text ? text : "");
    CallCallback();
}

// May be called from within the callback, and a second call does nothing. Outside any handler, the
// callback's return is also the moment when the host hears that the job is idle.
void CHttp::Cancel() {
    if (m_bDone)
        return;
    logNetvora("CHttp::Cancel\n");
    End();
    CloseSocket();
    CleanupOutputFile(TRUE);
    m_pStatus->SetXferCancel();
    CallCallback();
}
