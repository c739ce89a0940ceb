/*
 * Gives tests a reference whose live copies are counted and whose cloning can be made to run out
 * of memory, so leaks and half-finished copies show up. The counters are static and shared by
 * every test in the program, so a test has to set them back itself.
 */
#pragma once
// A reference that counts its lives and can be told to fail its next clones.
#include "core/data/Reference.h"

struct ReferenceCounts {
    static inline int alive = 0;
    // With 2, two clones succeed and the third throws. The value then stays at 0, so later clones
    // fail too until it is reset.
    static inline int clonesBeforeFailure = -1; // -1: never fail
};

class CCountedReference : public CReference {
public:
    explicit CCountedReference(long nRin, DWORD dwMediaType = 0x100, DWORD dwDiscMask = 1) {
        ++ReferenceCounts::alive;
        m_nRin = nRin;
        m_dwMediaType = dwMediaType;
        m_dwDiscMask = dwDiscMask;
    }
    // Counts copies as well; the implicit copy constructor would not, and the destructor would
    // then drive alive below the true number.
    CCountedReference(const CCountedReference& other) : CReference(other) {
        ++ReferenceCounts::alive;
    }
    ~CCountedReference() override { --ReferenceCounts::alive; }
    CReference* Clone() const override {
        // Tested before the countdown, so a failing clone allocates nothing and leaves alive
        // unchanged.
        if (ReferenceCounts::clonesBeforeFailure == 0)
            AfxThrowMemoryException();
        if (ReferenceCounts::clonesBeforeFailure > 0)
            --ReferenceCounts::clonesBeforeFailure;
        return new CCountedReference(*this);
    }
};
