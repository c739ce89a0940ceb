/*
 * Shows the dictionary's error texts through the message box service; DictionaryFail throws only
 * after its box returns.
 */
#include "dictionary/engine/DictionaryErrors.h"

#include "core/services/MessageBoxService.h"
#include "platform/afx/afx_exception.h"

void DictionaryErrorMessage(LPCTSTR pszText) {
    OVMessageBox(pszText, nullptr, MB_OK);
}

void DictionaryFail(LPCTSTR pszText, BOOL bExclamation) {
    OVMessageBox(pszText, nullptr, bExclamation ? MB_OK | MB_ICONEXCLAMATION : MB_OK);
    AfxThrowUserException();
}
