#pragma once
// The sample online service: the files a web server hands the program under
// "/ov98-tokens/", made from our corpus. The update list ("nph-identify",
// what the identify script answers, and the same text as "online.upd") names
// the month's article update, Month In Brief text and picture, "Spotlight
// On" article and the flag increment files with their sizes; every object
// lies in "nph-get_object/" under its own name. Text objects end in the
// "CHECKSUM:" line the program checks.
#include "authoring/onlineservice/UpdateListFile.h"

#include <map>
#include <string>
#include <vector>

namespace ov::authoring {

struct OnlineServiceOptions {
    std::string corpus; // authoring/corpus: articles/*.art and flags/*.tsv
    int year = 2001;
    int month = 1;
    // Extra list lines (tests: hostile names).
    std::vector<std::string> extraListLines;
};

struct OnlineService {
    UpdateListing listing;                      // what the list names
    std::string list;                           // the update list's text
    std::map<std::string, std::string> objects; // object name -> bytes, in name order
    std::string yyyymm;
};

// The list's text for what the service lists now (after a test changed its
// listing or objects).
std::string ServiceListText(const OnlineService& service);

// The service in memory; throws std::runtime_error naming what is missing.
OnlineService MakeOnlineService(const OnlineServiceOptions& options);
// Writes it below folder (ov98-tokens/...), each file whole.
void WriteOnlineService(const OnlineService& service, const std::string& folder);

} // namespace ov::authoring
