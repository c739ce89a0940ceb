#include "search/keyword/kw_locator.h"

namespace {
KwLocator& Locator() {
    static KwLocator l;
    return l;
}
} // namespace

void kw_set_locator(KwLocator locator) {
    Locator() = std::move(locator);
}

std::optional<std::string> kw_locate(int kind) {
    if (!Locator())
        return std::nullopt;
    return Locator()(kind);
}

KwLocator kw_folder_locator(const std::string& folder) {
    return [folder](int) { return std::optional<std::string>(folder); };
}
