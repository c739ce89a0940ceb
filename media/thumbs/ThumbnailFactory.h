#pragma once
// Makes the thumbnail of a referenced item by its media type: a text card for
// articles and tables, a picture from the graphic record for pictures, maps,
// movies, simulations and bubble views, a card with a play button for sounds,
// a mini-article view or a timeline thumbnail. The three record sets it reads
// stay open between calls until the application goes idle.
#include <memory>

#include "platform/afx/afx.h"

class CFlagSet;
class CReference;
class CThumbnail;
class CTimelinesSet;
class FirstLineSet;

class CThumbnailFactory : public CObject {
    DECLARE_DYNAMIC(CThumbnailFactory)
public:
    enum : long { kLocalRinLimit = 10000000, kFirstSoundRin = 6000000, kLastSoundRin = 6999999 };
    CThumbnailFactory();
    ~CThumbnailFactory() override;

    // A new thumbnail (its window not made yet) that keeps its own copy of
    // the reference, or NULL.
    CThumbnail* CreateThumbnail(CReference* pRef);
    void GetFirstLine(long nRin, CString& strOut);
    void GetFlagRecord(long nRin, CString& strOut);
    void CloseRecordsets();
    BOOL OnIdle(LONG lCount);

    // What tests read: the open sets (NULL when closed).
    const FirstLineSet* GetFirstLineSet() const { return m_pFirstLines.get(); }
    const CString& GetMapTitle() const { return m_strMapTitle; }

private:
    CThumbnail* MakePicture(CReference* pRef, CString& strText, BOOL bMap);
    CThumbnail* MakeSound(CReference* pRef);
    CString GetArticleTitle(long nRin);

    CString m_strHeading;
    CString m_strMapTitle;
    std::unique_ptr<CTimelinesSet> m_pTimelines;
    std::unique_ptr<FirstLineSet> m_pFirstLines;
    std::unique_ptr<CFlagSet> m_pFlags;
};
