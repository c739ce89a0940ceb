/*
 * Sends errors and plain notices through the same box call, so they look alike.
 */
#include "search/keyword/kw_message.h"

#include "core/services/MessageBoxService.h"

void kw_show_error(const std::string& text) {
    OVMessageBox(text.c_str(), nullptr, MB_OK);
}

void kw_show_box(const std::string& text) {
    OVMessageBox(text.c_str(), nullptr, MB_OK);
}
