// The reader types the query: any text must be rewritten into the engine's
// form or refused with a message, and the engine's form must come apart
// again the way evaluation takes it. A query the parser writes directly must
// come out as the rewrites would have written it.
#include "core/services/MessageBoxService.h"
#include "search/keyword/query_parser.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Refusals are told in a message box; here nobody reads them.
struct Quiet : IMessageBoxService {
    int ShowMessageBox(LPCTSTR, LPCTSTR, UINT) override { return IDOK; }
};

void Walk(const std::string& form, int depth) {
    if (depth > 64)
        return;
    QueryOperator op;
    std::string left, right, content;
    int index = 0;
    unsigned count = 0;
    if (SplitAtOperator(form, op, left, right)) {
        Walk(left, depth + 1);
        Walk(right, depth + 1);
    } else if (SplitScope(form, index, count, content)) {
        Walk(content, depth + 1);
    } else {
        StripQuery(form);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Quiet quiet;
    SetMessageBoxService(&quiet);
    // The query reaches the parser as a C string.
    std::string query(reinterpret_cast<const char*>(data), size);
    query.resize(query.find('\0') == std::string::npos ? size : query.find('\0'));
    SetQueryScope(1 + static_cast<int>(size % 5));
    std::string form, rewritten;
    BOOL ok = ParseQuery(query.c_str(), form);
    if (ok)
        Walk(form, 0);
    if (ParseQueryByRewrites(query.c_str(), rewritten) != ok || (ok && rewritten != form))
        __builtin_trap();
    QueryOperator op;
    std::string left, right;
    SplitAtUserOperator(query, op, left, right);
    return 0;
}
