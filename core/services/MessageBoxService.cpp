/*
 * Keeps the message box service in one atomic pointer, not owned, with stderr as the fallback.
 */
#include "core/services/MessageBoxService.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<IMessageBoxService*> g_pService{nullptr};
}

IMessageBoxService* GetMessageBoxService() {
    return g_pService;
}

IMessageBoxService* SetMessageBoxService(IMessageBoxService* pService) {
    return g_pService.exchange(pService);
}

int OVMessageBox(LPCTSTR pszText, LPCTSTR pszCaption, UINT nType) {
    // The pointer is loaded once, so clearing the service between test and call cannot make it
    // null.
    if (IMessageBoxService* service = g_pService)
        return service->ShowMessageBox(pszText, pszCaption, nType);
    std::fprintf(stderr, "%s%s%s\n", pszCaption ? pszCaption : "", pszCaption ? ": " : "",
                 pszText ? pszText : "");
    return IDOK;
}
