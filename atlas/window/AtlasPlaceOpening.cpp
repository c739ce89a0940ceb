/*
 * Wraps one map location in a hit list and hangs it on a new reference; the hit list goes with the
 * reference, which the caller then owns.
 */
#include "atlas/window/AtlasPlaceOpening.h"

#include <memory>

#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/data/TextLocation.h"

CReference* MakePlaceReference(long nRin, long nSection, long nOffset, long nLength) {
    auto hits = std::make_unique<CHitList>();
    hits->Add(CTextLocation(static_cast<int>(nSection), nOffset, static_cast<int>(nLength)));
    auto ref = std::make_unique<CReference>(nRin, "");
    if (ref->GetRin() == 0)
        ref->SetRin(nRin);
    ref->SetPositionList(hits.release());
    return ref.release();
}
