/*
 * Gives the registration records their defaults, copies a decorator record and passes scene values
 * on to an actor record. The default constructors run Reset, so a module needs to set only the
 * fields that differ, and calling Reset again makes a used record ready for another registration.
 */
#include "simulation/velzim/records/ZimProps.h"

void ZimActorProps::Reset() {
    nNumAtts = 0;
    nNumStringAtts = 0;
    x = 0;
    y = 0;
    nBitmapId = 0;
    nMaskId = 0;
    nFrames = 1;
    nBitmapOffsetX = 0;
    nBitmapOffsetY = 0;
    nShape = 0;
    dLineOffsetX = 0;
    dLineOffsetY = 0;
    dAngle = 0;
    dLength = 1.0;
    nOptions = 0;
    n3dParam1 = 0;
    n3dParam2 = 0;
    // 65535 is 0xFFFF, all of the low sixteen bits set.
    nSceneMask = 65535;
}

void ZimHotSpotProps::Reset() {
    nWidth = 0;
    nHeight = 0;
    x = 0;
    y = 0;
    nOptions = 0;
    nSceneMask = 65535;
}

void ZimDecoratorProps::Reset() {
    nWidth = 0;
    nHeight = 0;
    pAnchorActor = nullptr;
    dAnchorOffsetX = 0;
    dAnchorOffsetY = 0;
    // These are the widest finite bounds, so no finite value falls outside them until a module
    // narrows the range.
    dMin = kNoMinimum;
    dMax = kNoMaximum;
    dStep = 1.0;
    dPageStep = 10.0;
    strCaption.Empty();
    strCaptionAbove.Empty();
    strCaptionBelow.Empty();
    strCaptionRight.Empty();
    strCaptionLeft.Empty();
    strStartSegment.Empty();
    strEndSegment.Empty();
    nSegment = -1;
    nSegment2 = -1;
    nOptions = 0;
    nSceneMask = 65535;
    for (int& id : nBitmapIds)
        id = 0;
    nMaskId = 0;
    nBitmapOffsetX = 0;
    nBitmapOffsetY = 0;
    nFrames = 1;
    nArrowHeadLength = 10;
    nArrowHeadHalfWidth = 5;
    pAttActor = nullptr;
    nAttIndex = 0;
    dScale = 1.0;
    dAddX = 0;
    dAddY = 0;
    crForeground = 0;
    // White as a COLORREF, against the black foreground of 0.
    crBackground = 0x00FFFFFF;
    // Both start negative and unequal, so neither matches an index counted from 0, nor the other.
    nAttIndexX = -1;
    nAttIndexY = -2;
}

// The copy constructor runs through here as well, without Reset, so a field added to the class
// must be added to this list too or copies will not carry it. The two actor pointers are copied as
// pointers: both records then refer to the same actors, and neither record frees them.
ZimDecoratorProps& ZimDecoratorProps::operator=(const ZimDecoratorProps& o) {
    if (this == &o)
        return *this;
    nWidth = o.nWidth;
    nHeight = o.nHeight;
    pAnchorActor = o.pAnchorActor;
    dAnchorOffsetX = o.dAnchorOffsetX;
    dAnchorOffsetY = o.dAnchorOffsetY;
    dMin = o.dMin;
    dMax = o.dMax;
    dStep = o.dStep;
    dPageStep = o.dPageStep;
    strCaption = o.strCaption;
    strCaptionAbove = o.strCaptionAbove;
    strCaptionBelow = o.strCaptionBelow;
    strCaptionRight = o.strCaptionRight;
    strCaptionLeft = o.strCaptionLeft;
    strStartSegment = o.strStartSegment;
    strEndSegment = o.strEndSegment;
    nSegment = o.nSegment;
    nSegment2 = o.nSegment2;
    nOptions = o.nOptions;
    nSceneMask = o.nSceneMask;
    for (int i = 0; i < 8; ++i)
        nBitmapIds[i] = o.nBitmapIds[i];
    nMaskId = o.nMaskId;
    nBitmapOffsetX = o.nBitmapOffsetX;
    nBitmapOffsetY = o.nBitmapOffsetY;
    nFrames = o.nFrames;
    nArrowHeadLength = o.nArrowHeadLength;
    nArrowHeadHalfWidth = o.nArrowHeadHalfWidth;
    pAttActor = o.pAttActor;
    nAttIndex = o.nAttIndex;
    dScale = o.dScale;
    dAddX = o.dAddX;
    dAddY = o.dAddY;
    crForeground = o.crForeground;
    crBackground = o.crBackground;
    nAttIndexX = o.nAttIndexX;
    nAttIndexY = o.nAttIndexY;
    return *this;
}

void ZimSceneProps::Reset() {
    nNumAtts = 0;
    nNumStringAtts = 0;
    pSceneBitmapIds = nullptr;
    nNumScenes = 1;
    nReserved = 0;
}

// Only three fields are written; the position, frames, options and the rest of the actor record
// stay as the caller left them.
void ZimSceneProps::TransferTo(ZimActorProps& actor) const {
    actor.nNumAtts = nNumAtts;
    actor.nNumStringAtts = nNumStringAtts;
    // Without an array the picture number is 0. With one, its first element is read whatever
    // nNumScenes says, so the array must hold at least one entry.
    actor.nBitmapId = pSceneBitmapIds ? pSceneBitmapIds[0] : 0;
}
