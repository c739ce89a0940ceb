#include "platform/base/crt_rand.h"

// One generator for the whole program, as the C runtime keeps it.
static pl::CrtRand g_rand(1);

void ov_srand(unsigned int seed) {
    g_rand.Seed(seed);
}
int ov_rand() {
    return g_rand.Next();
}
