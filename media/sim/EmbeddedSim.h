#pragma once
// The media window's side of an embedded simulation: the wrapper of the
// library's embedding functions, and the simulation window object through
// which the media window makes, measures, closes and reopens it.
#include "media/sim/EmbeddedSimLibrary.h"

class CGrfDocument;

class CAbstractEmbeddedSim : public CObject {
    DECLARE_DYNAMIC(CAbstractEmbeddedSim)
public:
    virtual BOOL Create(LPCTSTR pszFolder, LPCTSTR pszModule, LPCTSTR pszName, CWnd* pParent,
                        const RECT* pRect, BOOL bHidden) = 0;
    virtual void Destroy() = 0;
    virtual CPalette* GetPalette() = 0;
    virtual int CalcSize(const RECT* pAvailable, RECT* pResult) = 0;

    CWnd* GetStage() const { return m_pStage; }

protected:
    CWnd* m_pStage = nullptr;
};

class CVelEmbeddedSim : public CAbstractEmbeddedSim {
    DECLARE_DYNAMIC(CVelEmbeddedSim)
public:
    explicit CVelEmbeddedSim(const EmbeddedSimLibrary& library) : m_library(library) {}
    ~CVelEmbeddedSim() override;

    BOOL Create(LPCTSTR pszFolder, LPCTSTR pszModule, LPCTSTR pszName, CWnd* pParent,
                const RECT* pRect, BOOL bHidden) override;
    void Destroy() override;
    CPalette* GetPalette() override;
    int CalcSize(const RECT* pAvailable, RECT* pResult) override;

private:
    const EmbeddedSimLibrary& m_library;
};

class CGrfSimWin : public CObject {
public:
    explicit CGrfSimWin(const EmbeddedSimLibrary& library) : m_library(library) {}
    ~CGrfSimWin() override;

    BOOL Create(CGrfDocument* pDoc, CWnd* pParent, const RECT* pRect);
    CWnd* GetStageWindow() const;
    CSize CalcSize(int cx, int cy);
    void MoveWindow(const RECT& rect);
    // Ends the simulation and keeps where it stood; Reopen starts it afresh there.
    void Close();
    void Reopen();
    BOOL IsClosed() const { return !m_pSim; }
    CPalette* GetPalette();

private:
    const EmbeddedSimLibrary& m_library;
    CGrfDocument* m_pDoc = nullptr;
    CRect m_rcSaved{0, 0, 0, 0};
    CWnd* m_pParent = nullptr;
    CAbstractEmbeddedSim* m_pSim = nullptr;
};
