#pragma once
// The C runtime's 15-bit generator, the one the program's random choices were
// made with: next = next * 214013 + 2531011, result bits 16..30.
#define RAND_MAX_MSVC 0x7fff

void ov_srand(unsigned int seed);
int ov_rand();

namespace pl {
// A generator object with the same sequence, for code that wants its own state.
class CrtRand {
public:
    explicit CrtRand(unsigned int seed = 1) : m_next(seed) {}
    void Seed(unsigned int seed) { m_next = seed; }
    int Next() {
        m_next = m_next * 214013u + 2531011u;
        return static_cast<int>((m_next >> 16) & 0x7fff);
    }

private:
    unsigned int m_next;
};
} // namespace pl
