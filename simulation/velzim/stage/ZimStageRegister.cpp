// What a module registers on the stage, the actors' attributes and the
// elements' states. Registration failures are recorded, never shown; what a
// module passes is checked before the stage relies on it.
#include <algorithm>
#include <new>

#include "simulation/velzim/elements/ZimBackgroundActor.h"
#include "simulation/velzim/elements/ZimBitmapActor.h"
#include "simulation/velzim/elements/ZimControls.h"
#include "simulation/velzim/elements/ZimLineActor.h"
#include "simulation/velzim/elements/ZimPopUp.h"
#include "simulation/velzim/elements/ZimVRMLActor.h"
#include "simulation/velzim/records/ZimProps.h"
#include "simulation/velzim/render/ZimRayTrace.h"
#include "simulation/velzim/stage/ZimStage.h"
#include "simulation/velzim/stage/ZimStdButton.h"

namespace {

// ZIM_STATE_REGISTERED is left out on purpose: the register methods add it only once m_elements
// holds the element.
constexpr int kNewState = ZIM_STATE_VISIBLE | ZIM_STATE_CHANGED | ZIM_STATE_DRAWN;

// What an out-of-range attribute read lands on, so that the module's
// reference stays usable.
double g_scratchNumber = 0;
CString g_scratchText;

} // namespace

// Builds the actor for the type, puts it in the stage's list, then ties it to its hot spot if one
// is given. The result is null on failure, with the reason recorded. A frame count below 1 is
// recorded but does not stop the registration.
ZimActor* ZimStage::RegisterActor(ZimActorType nType, ZimActorProps& props, ZimHotSpot* pHotSpot) {
    ZimActor* actor = nullptr;
    try {
        switch (nType) {
        case ZIM_ACTOR_BITMAP:
            if (props.nFrames < 1)
                RecordError("frame count below 1 registering actor");
            actor = new (std::nothrow) ZimBitmapActor(m_hModule, this, props, kNewState);
            break;
        case ZIM_ACTOR_LINE:
            actor = new (std::nothrow) ZimLineActor(this, props, kNewState);
            break;
        case ZIM_ACTOR_3D:
            actor = new (std::nothrow) ZimVRMLActor(m_hModule, this, props, kNewState);
            break;
        default:
            break;
        }
        // An nType without a case above also arrives here with a null actor, so it is recorded
        // with the same text as a failed allocation.
        if (!actor) {
            RecordError("operator new failure registering actor");
            return nullptr;
        }
        m_elements.push_back(actor);
        actor->SetStateFlags(ZIM_STATE_REGISTERED);
        // An actor tied to a hot spot carries ZIM_STATE_HOTSPOT_HIDDEN, which keeps
        // initializeSceneParticipation from making it visible and enabled when a scene is entered.
        if (pHotSpot) {
            pHotSpot->Attach(actor);
            actor->SetStateFlags(ZIM_STATE_HOTSPOT_HIDDEN);
        }
    } catch (CMemoryException* e) {
        e->Delete();
        // Growing the list can throw before the actor is in it, and then nothing else holds the
        // actor and it is deleted here. Once it is in the list it must stay alive, because the
        // stage walks m_elements and would follow a dangling pointer.
        if (actor && std::find(m_elements.begin(), m_elements.end(), actor) == m_elements.end())
            delete actor;
        RecordError("Memory exception registering actor");
        return nullptr;
    }
    return actor;
}

// A hot spot goes into two lists, m_hotSpots and m_elements, so that the stage can treat it as a
// hot spot and as an ordinary element. Unlike an actor it starts enabled.
ZimHotSpot* ZimStage::RegisterHotSpot(ZimHotSpotProps& props) {
    ZimHotSpot* spot = nullptr;
    try {
        spot = new (std::nothrow) ZimHotSpot(this, props, kNewState | ZIM_STATE_ENABLED);
    } catch (CMemoryException* e) {
        e->Delete();
        RecordError("memory exception registering hot spot");
        return nullptr;
    }
    if (!spot) {
        RecordError("operator new failure registering hot spot");
        return nullptr;
    }
    try {
        m_hotSpots.push_back(spot);
        m_elements.push_back(spot);
        spot->SetStateFlags(ZIM_STATE_REGISTERED);
    } catch (CMemoryException* e) {
        e->Delete();
        // If the second push_back throws, the hot spot is already in m_hotSpots. It has to leave
        // that list before it is deleted; the remove finds nothing, and does no harm, if the first
        // push_back was the one that threw.
        m_hotSpots.erase(std::remove(m_hotSpots.begin(), m_hotSpots.end(), spot), m_hotSpots.end());
        delete spot;
        RecordError("memory exception registering hot spot (b)");
        return nullptr;
    }
    return spot;
}

// Works in three steps: fill in and check the props, build the object for the type, then link it
// to the stage, its actors, its hot spot and its pop-up. The props are the caller's own record, so
// the defaults filled in here are visible to the caller afterwards.
ZimDecorator* ZimStage::RegisterDecorator(ZimDecoratorType nType, ZimDecoratorProps& props,
                                          ZimHotSpot* pHotSpot, ZimPopUp* pPopUp) {
    if (nType == ZIM_DECORATOR_READOUT || nType == ZIM_DECORATOR_ARROW) {
        // A missing limit is taken as the mirror of the other one. With only dMax = 5 the range
        // becomes -5 to 5; with only dMin = -3 it becomes -3 to 3. With neither, dMin is set to -1
        // first and dMax then follows as 1, so the minimum has to be settled before the maximum.
        if (props.dMin == ZimDecoratorProps::kNoMinimum)
            props.dMin = props.dMax == ZimDecoratorProps::kNoMaximum ? -1.0 : -props.dMax;
        if (props.dMax == ZimDecoratorProps::kNoMaximum)
            props.dMax = -props.dMin;
    }
    // A decorator follows or shows actors that the stage must know: a link to
    // something else is refused here rather than followed later.
    auto known = [&](ZimActor* a) {
        // A null link passes, since a decorator need not have an anchor or an attached actor. The
        // search compares addresses only and does not touch the object, so even a stale pointer
        // can be tested.
        return !a || std::find(m_elements.begin(), m_elements.end(), a) != m_elements.end();
    };
    if (!known(props.pAnchorActor) || !known(props.pAttActor)) {
        RecordError("unregistered actor registering decorator");
        return nullptr;
    }
    if ((nType == ZIM_DECORATOR_SPINNER || nType == ZIM_DECORATOR_READOUT) && props.dStep == 0) {
        // A step of 0 would divide the range into no positions.
        RecordError("step of 0 registering decorator");
        props.dStep = 1.0;
    }
    // Decorators start enabled and without ZIM_STATE_DRAWN, unlike the state that new actors get.
    constexpr int kDecoratorState = ZIM_STATE_VISIBLE | ZIM_STATE_ENABLED | ZIM_STATE_CHANGED;
    ZimDecorator* d = nullptr;
    try {
        switch (nType) {
        case ZIM_DECORATOR_BITMAP:
            d = new (std::nothrow) ZimBitmapDecorator(m_hModule, this, props, kDecoratorState);
            break;
        case ZIM_DECORATOR_READOUT:
            d = new (std::nothrow) ZimReadout(this, ZIM_DECORATOR_READOUT, props, kDecoratorState);
            break;
        case ZIM_DECORATOR_TEXT:
            d = new (std::nothrow) ZimTextLabel(this, props, kDecoratorState);
            break;
        case ZIM_DECORATOR_ARROW:
            d = new (std::nothrow) ZimArrow(this, props, kDecoratorState);
            break;
        case ZIM_DECORATOR_CHECKBOX:
            d = new (std::nothrow) ZimCheckBox(this, props, kDecoratorState);
            break;
        case ZIM_DECORATOR_BITMAPBUTTON:
            d = new (std::nothrow)
                ZimBitmapButton(m_hModule, this, props, kDecoratorState, pPopUp, &m_palette);
            break;
        case ZIM_DECORATOR_SPINNER:
            d = new (std::nothrow) ZimSpinner(this, props, kDecoratorState);
            break;
        case ZIM_DECORATOR_TEXTBOX:
            d = new (std::nothrow) ZimTextBox(this, props, kDecoratorState);
            break;
        case ZIM_DECORATOR_INDICATOR:
            d = new (std::nothrow) ZimIndicator(this, props, kDecoratorState);
            break;
        case ZIM_DECORATOR_POPUP: {
            // The pop-up is held by its own type first because the palette and the work DC are set
            // through ZimPopUp. Both are handed over as pointers to stage members, so they refer
            // to the stage's objects and not to copies.
            auto* p = new (std::nothrow) ZimPopUp(this, props, kDecoratorState);
            if (p) {
                p->SetPalette(&m_palette);
                p->SetWorkDC(&m_workDC);
            }
            d = p;
            break;
        }
        default:
            break;
        }
    } catch (CMemoryException* e) {
        e->Delete();
        RecordError("memory exception registering decorator");
        return nullptr;
    }
    if (!d) {
        RecordError("operator new failure registering decorator (a)");
        return nullptr;
    }
    try {
        m_elements.push_back(d);
        d->SetStateFlags(ZIM_STATE_REGISTERED);
        // The decorator is added as a control to both the anchor and the attached actor. The links
        // were checked against m_elements above, so these calls reach actors the stage knows.
        if (props.pAnchorActor)
            props.pAnchorActor->AddControl(d);
        if (props.pAttActor)
            props.pAttActor->AddControl(d);
        if (pHotSpot) {
            pHotSpot->Attach(d);
            d->SetStateFlags(ZIM_STATE_HOTSPOT_HIDDEN);
        }
        if (pPopUp) {
            // A pop-up that is full leaves the decorator on the stage alone.
            if (pPopUp->AddMember(d)) {
                d->SetPopUp(pPopUp);
                // A pop-up member loses the stage's visible flag and is marked ZIM_STATE_IN_POPUP.
                // SetVisibleState then leaves the showing of it to the pop-up's window.
                d->ClearStateFlags(ZIM_STATE_VISIBLE);
                d->SetStateFlags(ZIM_STATE_IN_POPUP);
            }
        }
    } catch (CMemoryException* e) {
        e->Delete();
        RecordError("memory exception registering decorator (b)");
        return nullptr;
    }
    return d;
}

// ---- attributes

bool ZimStage::InRange(ZimActor* pActor, int nIndex, bool bString) {
    // The gate for attribute access by index: a null actor or a bad index is recorded and gives
    // false. The null test must come first, as the index test asks the actor itself.
    if (!pActor) {
        RecordError("null actor");
        return false;
    }
    // Numbers and strings have separate index ranges, so bString chooses which of the two the
    // actor is asked about.
    if (bString ? pActor->IsStringIndex(nIndex) : pActor->IsNumericIndex(nIndex))
        return true;
    RecordError(bString ? "string attribute index out of range" : "attribute index out of range");
    return false;
}

// Returns a reference into the actor, so a module can write through it. Such a write does not call
// Notify; a module that wants the change announced calls NotifyChanged afterwards.
double& ZimStage::GetNumericAtt(ZimActor* pActor, int nIndex) {
    if (!InRange(pActor, nIndex, false)) {
        // The scratch number is shared by all refused reads, so it is cleared on each one. If a
        // module wrote 5 through an earlier scratch reference, the next bad index still reads 0.
        g_scratchNumber = 0;
        return g_scratchNumber;
    }
    return pActor->NumericAtt(nIndex);
}

void ZimStage::SetNumericAtt(ZimActor* pActor, int nIndex, double d) {
    if (!InRange(pActor, nIndex, false))
        return;
    pActor->SetNumeric(nIndex, d);
    // The value is stored before Notify runs, so whatever Notify reaches finds the new number and
    // not the old one.
    pActor->Notify(TRUE);
}

CString& ZimStage::GetStringAtt(ZimActor* pActor, int nIndex) {
    if (!InRange(pActor, nIndex, true)) {
        // Emptied for the same reason as the scratch number: text written through an earlier
        // refused reference must not show up in a later read.
        g_scratchText.Empty();
        return g_scratchText;
    }
    return pActor->StringAtt(nIndex);
}

// An empty string means reset and goes to ResetString instead of being stored. A null actor is
// dropped here without a record, because the test comes before InRange, which would record it.
void ZimStage::SetStringAtt(ZimActor* pActor, int nIndex, CString str) {
    if (!pActor || !InRange(pActor, nIndex, true))
        return;
    if (str.IsEmpty())
        pActor->ResetString(nIndex);
    else
        pActor->SetString(nIndex, str);
    pActor->Notify(TRUE);
}

void ZimStage::ResetStringAtt(ZimActor* pActor, int nIndex) {
    if (!pActor || !InRange(pActor, nIndex, true))
        return;
    pActor->ResetString(nIndex);
    pActor->Notify(TRUE);
}

// Gives direct access to the whole numeric array. No index is checked and no change is announced,
// so the caller must keep within the actor's range and call NotifyChanged itself.
double* ZimStage::GetNumericAttPtr(ZimActor* pActor) {
    return pActor ? pActor->NumericAttPtr() : nullptr;
}

void* ZimStage::GetNumericAttStruct(ZimActor* pActor) {
    return pActor ? pActor->NumericAttBlock() : nullptr;
}

CString* ZimStage::GetStringAttPtr(ZimActor* pActor) {
    return pActor ? pActor->StringAttPtr() : nullptr;
}

void ZimStage::NotifyChanged(ZimActor* pActor, int bControls) {
    if (pActor)
        pActor->Notify(bControls);
}

// Starts the walk over touched actors from the front. Call this first and then
// FindNextActorControlTouched until it gives null; both share m_touchedCursor, so two walks cannot
// run at the same time.
ZimActor* ZimStage::FindFirstActorControlTouched() {
    m_touchedCursor = 0;
    return FindNextActorControlTouched();
}

// With touched actors at positions 1 and 4, the first call returns the one at 1 and leaves the
// cursor at 2, the next returns the one at 4, and a third runs to the end and gives null.
ZimActor* ZimStage::FindNextActorControlTouched() {
    while (m_touchedCursor < m_elements.size()) {
        ZimPlayer* p = m_elements[m_touchedCursor++];
        if (p->HasState(ZIM_STATE_TOUCHED)) {
            // Clearing the flag as it is read means that a touch is reported once. Touched
            // elements that are not actors lose their flag here too, but are passed over.
            p->ClearStateFlags(ZIM_STATE_TOUCHED);
            // The element class must be tested before the cast, since m_elements also holds hot
            // spots and decorators.
            if (p->GetElementClass() == 1)
                return static_cast<ZimActor*>(p);
        }
    }
    return nullptr;
}

// ---- element states

int ZimStage::GetVisibleState(ZimPlayer* pElement) {
    return pElement && pElement->HasState(ZIM_STATE_VISIBLE) ? 1 : 0;
}

// Enabled is reported as the flag's own value, where GetVisibleState gives 1, so callers should
// test for nonzero. A null element counts as not enabled.
int ZimStage::GetEnableState(ZimPlayer* pElement) {
    return pElement && pElement->HasState(ZIM_STATE_ENABLED) ? ZIM_STATE_ENABLED : 0;
}

void ZimStage::SetVisibleState(ZimActor* pActor, int bVisible) {
    if (!pActor)
        return;
    pActor->SetVisible(bVisible);
    UpdateAction();
}

void ZimStage::SetVisibleState(ZimDecorator* pDecorator, int bVisible) {
    if (!pDecorator)
        return;
    // For a pop-up member the visible flag is left alone whatever bVisible says. If the pop-up has
    // a window it is repainted at once, and UpdateAction is not called.
    if (pDecorator->IsInPopUp()) {
        // The pop-up's own window shows its members.
        if (auto* popUp = static_cast<CWnd*>(pDecorator->GetPopUp()); popUp && popUp->m_hWnd)
            popUp->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    pDecorator->SetVisible(bVisible);
    UpdateAction();
}

// A standard button is a window of its own, so it is shown or hidden through Windows and not
// through a state flag. ShowWindow is called only when the visibility has to change.
void ZimStage::SetVisibleState(ZimStdButton* pButton, int bVisible) {
    if (!pButton || !pButton->m_hWnd)
        return;
    const BOOL shown = pButton->IsWindowVisible();
    if (bVisible && !shown)
        pButton->ShowWindow(SW_SHOW);
    else if (!bVisible && shown)
        pButton->ShowWindow(SW_HIDE);
}

void ZimStage::SetEnableState(ZimDecorator* pDecorator, int bEnabled) {
    if (pDecorator)
        pDecorator->SetEnabled(bEnabled);
}

void ZimStage::SetEnableState(ZimHotSpot* pHotSpot, int bEnabled) {
    if (pHotSpot)
        pHotSpot->SetEnabled(bEnabled);
}

// Pixel offsets are turned into world offsets here, relative to the anchor actor, and
// ZIM_OPTION_PIXELS remembers which unit the caller used. The other option bits are kept.
void ZimStage::SetAnchorOffsets(ZimDecorator* pDecorator, int bPixels, double dx, double dy) {
    if (!pDecorator)
        return;
    if (bPixels) {
        pDecorator->SetOptions(pDecorator->GetOptions() | ZIM_OPTION_PIXELS);
        m_scaler.PixelOffsetToWorld(pDecorator->GetAnchorActor(), dx, dy, &dx, &dy);
    } else {
        pDecorator->SetOptions(pDecorator->GetOptions() & ~ZIM_OPTION_PIXELS);
    }
    pDecorator->SetAnchorOffsets(dx, dy);
}

void ZimStage::SetBitmapFrame(ZimActor* pActor, int nFrame) {
    if (!pActor || pActor->GetActorType() != ZIM_ACTOR_BITMAP)
        return;
    if (!static_cast<ZimBitmapActor*>(pActor)->SetFrame(nFrame))
        RecordError("frame number out of range");
}

// Changes the picture of a background or bitmap actor; other types are ignored. The background
// uses only nBitmapId, and neither the mask nor the frame count reaches it.
void ZimStage::SetBitmapSource(ZimActor* pActor, int nBitmapId, int nMaskId, int nFrames) {
    if (!pActor)
        return;
    if (pActor->GetActorType() == ZIM_ACTOR_BACKGROUND) {
        // The id is compared before and after SetSource, so that the palette work and the full
        // repaint are done only if the actor really took a different picture.
        const int was = static_cast<ZimBackgroundActor*>(pActor)->GetBitmapId();
        static_cast<ZimBackgroundActor*>(pActor)->SetSource(nBitmapId);
        if (was != static_cast<ZimBackgroundActor*>(pActor)->GetBitmapId()) {
            PreparePictureForPalette(pActor);
            AddInvalidRect(nullptr);
        }
        return;
    }
    if (pActor->GetActorType() != ZIM_ACTOR_BITMAP)
        return;
    if (nFrames < 1)
        RecordError("frame count below 1");
    auto* actor = static_cast<ZimBitmapActor*>(pActor);
    const int was = actor->GetBitmapId();
    actor->SetSource(nBitmapId, nMaskId, nFrames);
    if (actor->GetBitmapId() != was)
        PreparePictureForPalette(actor);
    // The rectangle is read after SetSource and moved by the scroll offset before it is marked for
    // repainting. With the stage scrolled by 120, a left edge of 300 becomes 180.
    CRect r = pActor->GetRect();
    const CSize scroll = GetScrolledOffset();
    r.OffsetRect(-scroll.cx, -scroll.cy);
    AddInvalidRect(&r);
}

void ZimStage::SetBitmapOffsets(ZimActor* pActor, int dx, int dy) {
    if (pActor && pActor->GetActorType() == ZIM_ACTOR_BITMAP)
        static_cast<ZimBitmapActor*>(pActor)->SetOffsets(dx, dy);
}

void ZimStage::SetBitmapOffsets(ZimDecorator* pDecorator, int dx, int dy) {
    if (pDecorator && pDecorator->GetDecoratorType() == ZIM_DECORATOR_BITMAP)
        static_cast<ZimBitmapDecorator*>(pDecorator)->SetOffsets(dx, dy);
}

void ZimStage::SetRangeProps(ZimDecorator* pDecorator, double dMin, double dMax, double dStep,
                             double dPageStep) {
    if (!pDecorator || pDecorator->GetDecoratorType() != ZIM_DECORATOR_SPINNER)
        return;
    // A zero step is refused and the spinner keeps its present range, whereas RegisterDecorator
    // replaces a zero step with 1 because a new decorator has no earlier value to keep.
    if (dStep == 0) {
        RecordError("step of 0 for a spinner");
        return;
    }
    static_cast<ZimSpinner*>(pDecorator)->SetRangeProps(dMin, dMax, dStep, dPageStep);
}

void ZimStage::SetShowSpinners(ZimDecorator* pDecorator, int bShow) {
    if (!pDecorator || pDecorator->GetDecoratorType() != ZIM_DECORATOR_SPINNER)
        return;
    if (bShow)
        pDecorator->SetStateFlags(ZIM_STATE_SPINNERS);
    else
        pDecorator->ClearStateFlags(ZIM_STATE_SPINNERS);
    // The flag only records the choice; FollowAnchor is called after it so that the decorator is
    // placed with the new setting in force.
    pDecorator->FollowAnchor();
}

void ZimStage::SetVRMLPropertyLinks(ZimActor* pActor, int nCount,
                                    tagZIM_VRML_MATRIX_PROPERTYLINK* pLinks) {
    if (pActor && pActor->GetActorType() == ZIM_ACTOR_3D && nCount > 0 && pLinks)
        static_cast<ZimVRMLActor*>(pActor)->SetPropertyLinks(nCount, pLinks);
}

// Fills the target picture with the background colour, traces the source's reflection into it and
// marks the target as changed. Both actors must be bitmaps. The caller's pInfo is written to: its
// picture pointers are replaced by those of the two actors.
void ZimStage::ReflectImageInMirror(ZimActor* pSource, ZimActor* pTarget,
                                    tagZIM_RAYTRACE_INFO* pInfo) {
    if (!pSource || !pTarget || !pInfo || pSource->GetActorType() != ZIM_ACTOR_BITMAP ||
        pTarget->GetActorType() != ZIM_ACTOR_BITMAP)
        return;
    pInfo->pTarget = static_cast<ZimBitmapActor*>(pTarget)->GetBitmapObject();
    pInfo->pSource = static_cast<ZimBitmapActor*>(pSource)->GetBitmapObject();
    if (!pInfo->pTarget)
        return;
    // The first fill: the palette's colour nearest the background.
    ZimNearestColour nearest(pInfo->pPalette);
    if (pInfo->pTargetDC && pInfo->pPalette && pInfo->pPalette->GetSafeHandle())
        pInfo->pTargetDC->SelectPalette(pInfo->pPalette, TRUE);
    {
        CClientDC screen(this);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap* old = dc.SelectObject(pInfo->pTarget);
        dc.FillSolidRect(0, 0, pInfo->nTargetWidth, pInfo->nTargetHeight,
                         nearest.Map(pInfo->crBackground));
        // A bitmap can be selected into only one DC at a time, so the target is released here and
        // both local DCs end with this block before the tracing starts.
        dc.SelectObject(old);
    }
    ZimTraceMirrorBitmaps(*pInfo);
    pTarget->SetStateFlags(ZIM_STATE_CHANGED);
}
