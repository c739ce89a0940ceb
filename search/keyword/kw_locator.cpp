/*
 * Wraps the data-file locator so that a failed lookup comes back as nullopt.
 */
#include "search/keyword/kw_locator.h"

#include "core/services/DataFileLocatorService.h"

std::optional<std::string> kw_locate(int kind) {
    std::string folder;
    if (!OVLocateDataFile(folder, kind, 1, TRUE))
        return std::nullopt;
    return folder;
}
