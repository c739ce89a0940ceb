#pragma once
// The texts the search tab makes from its controls.
#include "platform/afx/afx.h"

// Word mode: up to three words joined by two operators; within a number of
// words (scope 1) the count follows the operator: "cat and8 dog".
struct SearchWordFields {
    CString words[3];
    CString operators[2];
    CString count;
    int scope = 2;
};
CString BuildWordQuery(const SearchWordFields& fields);

// The query holds "*", "?" or "#".
BOOL QueryHasWildcard(const CString& strQuery);
