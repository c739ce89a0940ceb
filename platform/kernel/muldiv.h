#pragma once
// MulDiv: number * numerator / denominator through a 64-bit product, rounded
// half away from zero; -1 when the denominator is 0 or the result overflows.
#include "platform/base/types.h"

int MulDiv(int nNumber, int nNumerator, int nDenominator);
