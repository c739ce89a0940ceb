// A code library with functions by name and by number. Built twice: the
// second copy numbers its functions the other way round, so that two tables
// of the one name live side by side in a process.
#include "platform/dll/dll.h"

extern "C" {
int SampleAnswer() {
    return 42;
}
int SampleTwice(int v) {
    return v * 2;
}
#ifndef SAMPLE_SECOND
PL_LIBRARY_TABLE const PL_ORDINAL_ENTRY pl_ordinal_table[] = {
    {1, "SampleAnswer"}, {7, "SampleTwice"}, {0, nullptr}};
#else
PL_LIBRARY_TABLE const PL_ORDINAL_ENTRY pl_ordinal_table[] = {
    {1, "SampleTwice"}, {7, "SampleAnswer"}, {0, nullptr}};
#endif
}
