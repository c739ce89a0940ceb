#pragma once
// A phone-book entry dialled as the dial-up dialers dial it: nothing when a
// line is up already, else with the user name and password the settings
// keep, the reader asked for them (for this call only) when one is missing.
#include "connection/dialers/common/RasSession.h"

// Settings are read under isp and entry. offerSaved: when both are missing,
// the prompt starts from the credentials saved with the entry.
// 16401 connected (or already up), 16425 not connected.
int ConnectEntry(CRasSession& line, LPCSTR isp, LPCSTR entry, BOOL offerSaved);
