/*
 * Multiplies in 64 bits and divides, rounding halves away from zero; a zero divisor or a result
 * outside int gives -1.
 */
#include "platform/kernel/muldiv.h"

#include <climits>

int MulDiv(int nNumber, int nNumerator, int nDenominator) {
    if (nDenominator == 0)
        return -1;
    long long product = static_cast<long long>(nNumber) * nNumerator;
    long long absProduct = product < 0 ? -product : product;
    long long absDenominator =
        nDenominator < 0 ? -static_cast<long long>(nDenominator) : nDenominator;
    // 7 * 1 / 2 becomes (7 + 1) / 2 = 4, and -7 gives -4.
    long long quotient = (absProduct + absDenominator / 2) / absDenominator;
    if ((product < 0) != (nDenominator < 0))
        quotient = -quotient;
    if (quotient > INT_MAX || quotient < INT_MIN)
        return -1;
    return static_cast<int>(quotient);
}
