#pragma once
// The registration records a module fills and hands to the stage. Their
// fields and defaults are part of the module interface.
#include <cfloat>

#include "simulation/velzim/ZimTypes.h"

class ZimActorProps {
public:
    ZimActorProps() { Reset(); }
    void Reset();

    int nNumAtts;
    int nNumStringAtts;
    double x;
    double y;
    int nBitmapId;
    int nMaskId;
    int nFrames;
    int nBitmapOffsetX;
    int nBitmapOffsetY;
    int nShape;
    double dLineOffsetX;
    double dLineOffsetY;
    double dAngle;
    double dLength;
    int nOptions;
    int n3dParam1;
    int n3dParam2;
    int nSceneMask;
};

class ZimHotSpotProps {
public:
    // The two activity fields are the module's to set; Reset leaves them.
    ZimHotSpotProps() { Reset(); }
    void Reset();

    BOOL bActiveWhileRunning;
    BOOL bActiveAlways;
    int nWidth;
    int nHeight;
    double x;
    double y;
    int nOptions;
    int nSceneMask;
};

class ZimDecoratorProps {
public:
    ZimDecoratorProps() { Reset(); }
    ZimDecoratorProps(const ZimDecoratorProps& other) { *this = other; }
    ZimDecoratorProps& operator=(const ZimDecoratorProps& other);
    ~ZimDecoratorProps() = default;
    void Reset();

    // The range bounds a module leaves out.
    static constexpr double kNoMinimum = -DBL_MAX;
    static constexpr double kNoMaximum = DBL_MAX;

    int nWidth;
    int nHeight;
    ZimActor* pAnchorActor;
    double dAnchorOffsetX;
    double dAnchorOffsetY;
    double dMin;
    double dMax;
    double dStep;
    double dPageStep;
    CString strCaption;
    CString strCaptionAbove;
    CString strCaptionBelow;
    CString strCaptionRight;
    CString strCaptionLeft;
    CString strStartSegment;
    CString strEndSegment;
    int nSegment;
    int nSegment2;
    int nOptions;
    int nSceneMask;
    int nBitmapIds[8];
    int nMaskId;
    int nBitmapOffsetX;
    int nBitmapOffsetY;
    int nFrames;
    int nArrowHeadLength;
    int nArrowHeadHalfWidth;
    ZimActor* pAttActor;
    int nAttIndex;
    double dScale;
    double dAddX;
    double dAddY;
    int crForeground;
    int crBackground;
    int nAttIndexX;
    int nAttIndexY;
};

class ZimSceneProps {
public:
    ZimSceneProps() { Reset(); }
    void Reset();
    // Hands the attribute counts and the first scene's picture to an actor record.
    void TransferTo(ZimActorProps& actor) const;

    int nNumAtts;
    int nNumStringAtts;
    int* pSceneBitmapIds;
    int nNumScenes;
    int nReserved;
};
