#pragma once
// The debugging macros. Our builds are release builds as far as the program is
// concerned: checks compile away, VERIFY still evaluates its expression.
#include "platform/base/types.h"

namespace pl::afx {
template <class... A> void TraceNothing(const A&...) {}
} // namespace pl::afx

// The expressions are compiled but not run, so a value used only in a check
// does not turn into an unused variable.
#define ASSERT(f) ((void)sizeof(!(f)))
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)sizeof(p))
#define ASSERT_KINDOF(class_name, object) ((void)sizeof(object))
#define DEBUG_ONLY(f) ((void)0)
#define TRACE(...) ((void)(true ? 0 : (pl::afx::TraceNothing(__VA_ARGS__), 0)))
#define TRACE0(sz) TRACE(sz)
#define TRACE1(sz, p1) TRACE(sz, p1)
#define TRACE2(sz, p1, p2) TRACE(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(sz, p1, p2, p3)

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
