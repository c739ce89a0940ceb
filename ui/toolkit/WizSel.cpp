/*
 * Runs a modal chooser from one table, whose rows give each picture button its id, its images and
 * the message that starts its wizard. OnCreate builds the buttons and centres the dialog, while
 * the fonts wait for the first OnPaint. A choice looks its id up in the same table, posts that
 * row's message to the main window and ends the dialog. A choice and Cancel both end with 0, so
 * DoModal's result does not tell them apart.
 */
#include "ui/toolkit/WizSel.h"
#include "core/mainwin/Messages.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

#include <cstdio>

namespace {

// A row's index is also its place in the column and the number GetWizardButton takes. Its id has
// to lie between idReport and idQuiz, or the command range never reaches OnWizard.
struct WizardButton {
    UINT id;
    LPCTSTR caption;
    UINT up;
    UINT selected;
    UINT message;
};

// The fifth starts the quiz wizard; it keeps the caption it always had, which
// is never drawn.
constexpr WizardButton kButtons[5] = {
    {CWizSel::idReport, "Report Wizard", 503, 502, WM_OV_START_REPORT_WIZARD},
    {CWizSel::idChart, "Chart Wizard", 488, 487, WM_OV_START_CHART_WIZARD},
    {CWizSel::idTimeline, "Timeline Wizard", 506, 505, WM_OV_START_TIMELINE_WIZARD},
    {CWizSel::idWebPage, "Web Page Wizard", 324, 328, WM_OV_START_WEB_PAGE_WIZARD},
    {CWizSel::idQuiz, "Web Page Wizard", 326, 329, WM_OV_START_QUIZ_WIZARD},
};

constexpr int kTitles[5] = {1041, 1043, 1042, 1067, 1069};
constexpr int kTexts[5] = {1045, 1046, 1047, 1068, 1070};
constexpr UINT kTitlePicture = 594;
constexpr UINT kStartSound = 9032;

} // namespace

BEGIN_MESSAGE_MAP(CWizSel, CDialog)
ON_WM_CREATE()
ON_WM_PAINT()
ON_COMMAND_RANGE(CWizSel::idReport, CWizSel::idQuiz, OnWizard)
ON_COMMAND(CWizSel::idCancel, OnCancelButton)
END_MESSAGE_MAP()

CWizSel::CWizSel(CWnd* pParent) : CDialog(IDD, pParent) {}

// When CreateWizardButtons stops early, the array can hold null entries or a button without a
// window, so both are tested before destroying.
CWizSel::~CWizSel() {
    for (CDibButton*& b : m_pButtons) {
        if (b && b->m_hWnd)
            b->DestroyWindow();
        delete b;
        b = nullptr;
    }
    m_fontTitle.DeleteObject();
    m_fontText.DeleteObject();
}

int CWizSel::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A button that cannot be made leaves the others; the dialog still runs.
    CreateWizardButtons();
    CenterWindow(CWnd::GetDesktopWindow());
    m_bFontsMade = FALSE;
    return 0;
}

// The first picture sets the size for all five buttons, rounded down to multiples of 4: 61 by 37
// becomes 60 by 36, and the step is 36 + 9 = 45. The first failure returns FALSE and keeps the
// buttons made so far for the destructor.
BOOL CWizSel::CreateWizardButtons() {
    int w = 0;
    int h = 0;
    try {
        CDib measure(kButtons[0].up);
        w = static_cast<int>(measure.GetWidth() / 4 * 4);
        h = static_cast<int>(measure.GetHeight() / 4 * 4);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    GetClientRect(&m_rcClient);
    CRect r(50, 78, 50 + w, 78 + h);
    const int step = h + 9;
    for (int i = 0; i < 5; ++i) {
        m_pButtons[i] = new CDibButton;
        if (!m_pButtons[i]->Create(kButtons[i].caption,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP |
                                       BS_OWNERDRAW,
                                   r, this, kButtons[i].id) ||
            !m_pButtons[i]->LoadImages(kButtons[i].up, kButtons[i].selected, 0, 0))
            return FALSE;
        r.OffsetRect(0, step);
    }
    return TRUE;
}

void CWizSel::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector palette(&dc, FALSE);
    dc.SetBkColor(PALETTERGB(255, 255, 231));
    COVAppServices* app = OVGetAppServices();
    if (m_bStartSound && !COVAppServices::IsWin32s()) {
        if (app)
            app->PlaySound(kStartSound, FALSE);
        m_bStartSound = FALSE;
    }
    try {
        CDib title(kTitlePicture);
        title.Draw(&dc, (m_rcClient.Width() - static_cast<int>(title.GetWidth())) / 2, 10);
    } catch (CException* e) {
        e->Delete();
    }
    // CreatePointFontIndirect takes tenths of a point, so 140 means 14 points. The fonts are made
    // once and stay members because the controls go on using the handles that WM_SETFONT gave
    // them.
    if (!m_bFontsMade) {
        LOGFONT lf{};
        lf.lfHeight = 140;
        lf.lfWeight = 700;
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "Arial");
        m_fontTitle.CreatePointFontIndirect(&lf, &dc);
        for (int id : kTitles)
            if (CWnd* t = GetDlgItem(id))
                t->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontTitle.m_hObject), TRUE);
        lf.lfHeight = 120;
        lf.lfWeight = 300;
        m_fontText.CreatePointFontIndirect(&lf, &dc);
        for (int id : kTexts)
            if (CWnd* t = GetDlgItem(id))
                t->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontText.m_hObject), TRUE);
        m_bFontsMade = TRUE;
    }
}

// The command range 1048 to 1071 also covers ids that have no row, such as 1067 in kTitles. Those
// match nothing here and leave the dialog open.
void CWizSel::OnWizard(UINT nId) {
    for (const WizardButton& b : kButtons)
        if (b.id == nId) {
            // Posted: the wizard starts once the dialog has gone.
            if (CWnd* main = AfxGetMainWnd())
                main->PostMessage(b.message, 0, 0);
            EndDialog(0);
            return;
        }
}

void CWizSel::OnCancelButton() {
    EndDialog(0);
}
