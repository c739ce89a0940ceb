#pragma once
// Resource identification numbers: the 32-bit number of every item of
// content, its class and its two-letter text code.
#include "platform/afx/afx.h"

// Class flags, one bit per property of a RIN class.
enum : DWORD {
    RIN_TEXT = 0x0001,
    RIN_GRAPHIC = 0x0002,
    RIN_PICTURE = 0x0004,
    RIN_MAP = 0x0008,
    RIN_VIDEO = 0x0010,
    RIN_SOUND = 0x0020,
    RIN_SIMULATION = 0x0040,
    RIN_WEBSITE = 0x0080,
    RIN_UPDATE = 0x0100,
    RIN_POPUP = 0x0200,
    RIN_VR = 0x0400,
    RIN_BUBBLE = 0x0800,
    RIN_ANIMATION = 0x1000,
};

struct RinClass {
    const char* pszDigitPattern; // over the number as "%09lu"; '#' is any digit
    const char* pszTextPattern;  // over a text code
    const char* pszTextFormat;   // writes the code from the serial
    long nBase;
    long nModulus;
    int nClassId;
    UINT16 nIconId;
    DWORD dwFlags;
};

// The 17 classes and the end row (empty digit pattern).
extern const RinClass RinClassTable[18];

// '#' matches one decimal digit, anything else itself; both must end together.
BOOL MatchRinPattern(const char* pszPattern, const char* pszText);

class CRinException : public CException {
    DECLARE_DYNAMIC(CRinException)
public:
    enum { noClassForCode = 0, noClassForNumber = 1 };
    explicit CRinException(int nCause) : m_cause(nCause) {}
    int m_cause;
};

class CRin : public CObject {
    DECLARE_DYNAMIC(CRin)
public:
    // Online items carry this much more than the same item on the disc.
    enum { OnlineOffset = 10000000 };

    // Numbers are 32 bits wide, as in the files they come from.
    CRin(long nNumber = 0) : m_nNumber(static_cast<LONG>(nNumber)) {}
    CRin(LPCTSTR pszCode, BOOL bOnline);
    CRin(const CRin& other) : CObject(), m_nNumber(other.m_nNumber) {}
    CRin& operator=(const CRin& other) {
        m_nNumber = other.m_nNumber;
        return *this;
    }

    long GetNumber() const { return m_nNumber; }
    int GetClassIndex() const;
    int GetClassId() const;
    CString GetCode() const;
    UINT GetIconId() const;

    BOOL IsTextClass() const { return HasFlag(RIN_TEXT); }
    BOOL IsGraphicClass() const { return HasFlag(RIN_GRAPHIC); }
    BOOL IsPicture() const { return HasFlag(RIN_PICTURE); }
    BOOL IsMap() const { return HasFlag(RIN_MAP); }
    BOOL IsVideo() const { return HasFlag(RIN_VIDEO); }
    BOOL IsSound() const { return HasFlag(RIN_SOUND); }
    BOOL IsSimulation() const { return HasFlag(RIN_SIMULATION); }
    BOOL IsWebSite() const { return HasFlag(RIN_WEBSITE); }
    BOOL IsUpdate() const { return HasFlag(RIN_UPDATE); }
    BOOL IsVirtualReality() const { return HasFlag(RIN_VR); }
    BOOL IsAnimation() const { return HasFlag(RIN_ANIMATION); }
    BOOL IsMovie() const { return IsVideo() || IsAnimation() || IsVirtualReality(); }
    BOOL IsOnline() const;

private:
    BOOL HasFlag(DWORD dwFlag) const;
    LONG m_nNumber;
};
