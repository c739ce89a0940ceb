#pragma once
// The debugging macros. Our builds are release builds as far as the program is
// concerned: checks compile away, VERIFY still evaluates its expression.
#include "platform/base/types.h"

#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)0)
#define ASSERT_KINDOF(class_name, object) ((void)0)
#define DEBUG_ONLY(f) ((void)0)
#define TRACE(...) ((void)0)
#define TRACE0(sz) ((void)0)
#define TRACE1(sz, p1) ((void)0)
#define TRACE2(sz, p1, p2) ((void)0)
#define TRACE3(sz, p1, p2, p3) ((void)0)

// The sink of Dump overrides; it writes to standard error.
class CDumpContext {
public:
    int GetDepth() const { return m_nDepth; }
    void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }
    CDumpContext& operator<<(const char* text);
    CDumpContext& operator<<(const void* p);
    CDumpContext& operator<<(int n);
    CDumpContext& operator<<(unsigned int n);
    CDumpContext& operator<<(long n);
    CDumpContext& operator<<(unsigned long n);
    CDumpContext& operator<<(double d);
    void Flush();

private:
    int m_nDepth = 0;
};

extern CDumpContext afxDump;
