#pragma once
// The program's message box as the modules below its windows reach it (the
// data model, the article store, the search engine). The application points
// it at its windows; tests at a recorder. Styles and answers are the window
// layer's MB_* and ID* values.
#include "platform/base/windef.h"
#include "platform/user/winuser.h"

class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;
    // A message box with no owner window. A NULL caption is the application's
    // title, as the framework's message boxes have. Returns the button chosen.
    virtual int ShowMessageBox(LPCTSTR pszText, LPCTSTR pszCaption, UINT nType) = 0;
};

// The service in force; NULL until the application sets one.
IMessageBoxService* GetMessageBoxService();
// Puts a service in force (NULL for none) and returns the one before.
IMessageBoxService* SetMessageBoxService(IMessageBoxService* pService);

// Shows the box through the service in force. With none (a tool, or before
// the application has its windows) the caption and text go to stderr and the
// answer is IDOK.
int OVMessageBox(LPCTSTR pszText, LPCTSTR pszCaption, UINT nType);
