/*
 * Joins the word fields from left to right into one query; an empty first word gives an empty
 * query, and an empty later word drops its operator too.
 */
#include "search/ui/SearchQueryText.h"

CString BuildWordQuery(const SearchWordFields& fields) {
    CString query = fields.words[0];
    if (query.IsEmpty())
        return query;
    for (int i = 1; i < 3; ++i) {
        if (fields.words[i].IsEmpty())
            continue;
        query += " ";
        query += fields.operators[i - 1];
        if (fields.scope == 1)
            query += fields.count;
        query += " ";
        query += fields.words[i];
    }
    return query;
}

BOOL QueryHasWildcard(const CString& strQuery) {
    return strQuery.FindOneOf("*?#") >= 0;
}
