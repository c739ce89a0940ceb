/*
 * Passes search error text to OVMessageBox, replacing null with empty text.
 */
#include "search/common/DisplayErrorMessage.h"

#include "core/services/MessageBoxService.h"

void DisplayErrorMessage(LPCTSTR pszText) {
    OVMessageBox(pszText ? pszText : "", nullptr, MB_OK);
}
