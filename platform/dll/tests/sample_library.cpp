// A code library with functions by name and by number.
#include "platform/dll/dll.h"

extern "C" {
int SampleAnswer() {
    return 42;
}
int SampleTwice(int v) {
    return v * 2;
}
__attribute__((visibility("default"))) extern const PL_ORDINAL_ENTRY pl_ordinal_table[] = {
    {1, "SampleAnswer"}, {7, "SampleTwice"}, {0, nullptr}};
}
