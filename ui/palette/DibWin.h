#pragma once
// A plain child window that shows one GIF picture, painted with the
// picture's own palette.
#include "platform/afx/win/afxwin.h"
#include "ui/dib/Dib.h"

class CDibWin : public CWnd {
public:
    // The GIF image at lOffset of the file (a file that cannot be opened, or
    // a stream that is no GIF, raises the picture's exception).
    CDibWin(LPCTSTR lpszFile, long lOffset);
    ~CDibWin() override;

    // Sizes the window so that its client area is the picture's size.
    void SizeToDib();
    const CDib& GetDib() const { return m_dib; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CDib m_dib;
};
