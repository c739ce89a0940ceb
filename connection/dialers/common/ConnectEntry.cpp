/*
 * Decides whether a dial is needed, gathers the user name and password from the settings or the
 * prompt, and hands them to the session.
 */
#include "connection/dialers/common/ConnectEntry.h"

#include "connection/dialers/common/PromptDialog.h"
#include "connection/manager/NetvoraStatus.h"
#include "connection/settings/netvcmn.h"

int ConnectEntry(CRasSession& line, LPCSTR isp, LPCSTR entry, BOOL offerSaved) {
    const int state = line.State();
    // A line is up, ours or another program's: nothing is dialled.
    if (state == NETVORA_CONNECTED || state == NETVORA_ISP_CONNECTED)
        return NETVORA_SUCCESS;
    // One missing value is enough to bring up the prompt. With a stored user name but no password,
    // the name is already filled in and the phone book is not consulted.
    CString user = dlrGetUsername(isp, entry);
    CString password = dlrGetPassword(isp, entry);
    if (user.IsEmpty() || password.IsEmpty()) {
        CString shownUser = user, shownPassword = password;
        if (offerSaved && user.IsEmpty() && password.IsEmpty())
            CRasSession::SavedCredentials(entry, &shownUser, &shownPassword);
        // Typed for this call only; they are not stored.
        CDialupPromptDlg prompt(shownUser, shownPassword);
        if (prompt.DoModal() != IDOK)
            return NETVORA_NOT_CONNECTED;
        user = prompt.m_strUser;
        password = prompt.m_strPassword;
    }
    return line.Dial(entry, user, password) ? NETVORA_SUCCESS : NETVORA_NOT_CONNECTED;
}
