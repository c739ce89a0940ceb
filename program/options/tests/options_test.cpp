// The Options dialog: every field check as a table of cases, what OK writes
// to the profile as another, Enter pressed in an unchecked field, a profile
// that cannot be written, the Enter-is-OK edit, and the dialog opened, filled
// and answered with the reader's own keys and clicks.
#include "core/mainwin/Messages.h"
#include "platform/fs/crt_io.h"
#include "platform/fs/fileapi.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/environment.h"
#include "platform/shell/folder_browser.h"
#include "platform/shell/shlobj.h"
#include "platform/user/desktop.h"
#include "program/options/OptionsDlg.h"
#include "testing/drive_fixture.h"
#include "testing/ui_desktop.h"

#include "ui/controls/OVEdit.h"
#include <cstdlib>
#include <string>

#include <optional>

namespace {

using D = COptionsDlg;
// The section used when a test names none. The drive location is the exception: the dialog keeps
// it under "File Locations", so tests that look at it pass that section themselves.
constexpr LPCTSTR kEdition = "Orvalen 2001";

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Messages by their string numbers: the string table is read once the
// program's resources are in force.
const std::string kInvalid = "#124", kCreate = "#125", kCannot = "#126", kNoFile = "#127";
// Turns a "#124" entry into string 124 of the string table and passes other text, such as kEmpty,
// through unchanged. The size test keeps a lone "#" away from std::stoi, which throws on an empty
// string.
std::vector<std::string> Expanded(const std::vector<std::string>& messages) {
    std::vector<std::string> out;
    for (const std::string& m : messages)
        out.push_back(m.size() > 1 && m[0] == '#' ? std::string(Text(std::stoi(m.substr(1)))) : m);
    return out;
}

class Options : public ov::testing::UiTest {
protected:
    // The base fixture goes first. A null value then deletes VMPATH from the environment instead
    // of leaving it empty, so a test does not inherit one from the process.
    void SetUp() override {
        UiTest::SetUp();
        ::SetEnvironmentVariable("VMPATH", nullptr);
    }
    CString Profile(LPCTSTR section, LPCTSTR key) {
        CString s;
        desk.app->COVAppServices::GetProfileString(&s, section, key, "<none>");
        return s;
    }
    CString Profile(LPCTSTR key) { return Profile(kEdition, key); }
    // The section comes last here but first in Profile. A failed write marks the test as failed
    // but returns only from this helper; the test body goes on.
    void SetProfile(LPCTSTR key, LPCTSTR value, LPCTSTR section = kEdition) {
        ASSERT_TRUE(desk.app->COVAppServices::WriteProfileString(section, key, value));
    }
    // Makes an empty file, or empties one that exists. Its folder must be there already, since
    // opening a file makes no folders.
    static void MakeFile(LPCTSTR path) {
        FILE* f = ov_fopen(path, "wb");
        ASSERT_TRUE(f) << path;
        std::fclose(f);
    }
    // The first test is needed because INVALID_FILE_ATTRIBUTES has its bits all set: with the
    // directory bit alone, a missing path would count as a folder.
    static bool IsFolder(LPCTSTR path) {
        const DWORD a = ::GetFileAttributes(path);
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
    }
    // A modeless dialog over the frame, as the modal run shows it.
    std::unique_ptr<COptionsDlg> OpenModeless() {
        // The caller owns the dialog and calls DestroyWindow on it before the pointer goes out of
        // scope.
        auto dlg = std::make_unique<COptionsDlg>(&desk.frame);
        // An expectation, not an assertion: ASSERT_TRUE returns without a value, which a function
        // with a result does not allow.
        EXPECT_TRUE(dlg->Create(D::IDD, &desk.frame));
        dlg->ShowWindow(SW_SHOW);
        desk.Run();
        return dlg;
    }
    // Types into a field and leaves it, as tabbing out of it would.
    static void TypeAndLeave(COptionsDlg& dlg, UINT id, LPCTSTR text) {
        // The order matters. The field takes the focus, gets the text, then loses the focus to a
        // check box, and that loss runs the field's check before this helper returns. The check
        // box is not a typed field, so leaving it later checks nothing. The field must be enabled,
        // or it never has a focus to lose.
        dlg.GetDlgItem(static_cast<int>(id))->SetFocus();
        dlg.SetDlgItemText(static_cast<int>(id), text);
        dlg.GetDlgItem(D::IDC_GRAPHICS_PRINTING)->SetFocus();
    }
    // Runs the dialog modally with the steps of ov::testing::RunModalSteps.
    static int RunModal(COptionsDlg& dlg, std::vector<std::function<void()>> steps) {
        // The steps run inside the dialog's own message loop, so whatever they capture by
        // reference must live until this call returns.
        return ov::testing::RunModalSteps([&] { return static_cast<int>(dlg.DoModal()); },
                                          std::move(steps));
    }
    ov::testing::DriveFixture drives;
};

// One row of the field table: what is typed, how the reader answers, and what the field, the
// message log and the disk hold afterwards. The two folder members have defaults, so rows that do
// not touch the disk leave them out.
struct CheckCase {
    const char* name;
    UINT field;
    const char* typed;
    // Only questions use up an answer; a plain notice does not. OnlyOneLevelIsMade shows two
    // messages, the offer to create and the failure, yet lists the single answer IDOK.
    std::vector<int> answers; // to the message boxes, in order
    const char* value;        // the field afterwards; nullptr: the value before
    std::vector<std::string> messages;
    const char* madeFolder = nullptr; // a folder that exists afterwards
    const char* notFolder = nullptr;  // one that must not
};

class FieldChecks : public Options, public ::testing::WithParamInterface<CheckCase> {};

// Fills the profile before the dialog opens, since opening is when it is read, then types one
// value, leaves the field and compares text, messages and folders. A second visit with the text
// now shown must stay silent, whether that text was taken or put back.
TEST_P(FieldChecks, RefuseOrTakeWhatWasTyped) {
    const CheckCase& c = GetParam();
    SetProfile("SNL", "C:\\OV01K7MS\\");
    SetProfile("TFL", "C:\\OV01K7MS\\TEMP\\");
    // The starting program and the one ProgramExists types are different files, so a value that
    // was taken can be told from one that was put back.
    MakeFile("C:\\OV01K7MS\\old.exe");
    MakeFile("C:\\OV01K7MS\\wp.exe");
    SetProfile("WPL", "C:\\OV01K7MS\\old.exe");
    // Turns the page limit on, because the page field is disabled without it and could not take
    // the focus.
    SetProfile("LPL", "y");
    // None of the page cases expects 7 as its new value, so a 7 afterwards can only be the old
    // count put back.
    SetProfile("MP", "7");
    auto dlg = OpenModeless();
    CString before;
    // Read from the control, not repeated from the profile, so refused cases compare with what the
    // reader really saw.
    dlg->GetDlgItemText(static_cast<int>(c.field), before);
    // The log is cleared after the answers are set and before typing, so it holds only what this
    // check says.
    desk.app->answers.assign(c.answers.begin(), c.answers.end());
    desk.app->messages.clear();
    TypeAndLeave(*dlg, c.field, c.typed);

    CString shown;
    dlg->GetDlgItemText(static_cast<int>(c.field), shown);
    // For example, "C:\a:b" is refused and the field shows "C:\OV01K7MS\" again, while 99999 pages
    // has the value "65535" in its row and must show that.
    EXPECT_EQ(shown, c.value ? CString(c.value) : before);
    EXPECT_EQ(desk.app->messages, Expanded(c.messages));
    // An answer left over means a question the row expected never came up.
    EXPECT_TRUE(desk.app->answers.empty()) << "a question was not asked";
    if (c.madeFolder) {
        EXPECT_TRUE(IsFolder(c.madeFolder));
    }
    if (c.notFolder) {
        EXPECT_FALSE(IsFolder(c.notFolder));
    }
    // Leaving the field again without a change asks nothing.
    desk.app->messages.clear();
    // The text equals the value last accepted, so no check should run. After a refusal this also
    // shows that the old value was put back as accepted and is not questioned in its turn.
    TypeAndLeave(*dlg, c.field, shown);
    EXPECT_TRUE(desk.app->messages.empty());
    dlg->DestroyWindow();
}

// Written out in full, without a string number, so Expanded leaves it as it is.
const std::string kEmpty = "Path cannot be empty.";
const std::string kFullPath = "The path must begin with a drive letter, such as C:\\.";

// Folder and program refusals tell the reader why; page refusals only put the old count back. Six
// digits, 123456, are refused by length, while 99999 has five and is lowered to 65535; 00012 stays
// as typed. A share such as \\host\notes passes as a full path and gets as far as the offer to
// create it. With A missing, agreeing to A\B fails and must not leave A behind. The last argument
// names the tests, so row names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Options, FieldChecks,
    ::testing::Values(
        CheckCase{"EmptyFolder", D::IDC_STICKY_FOLDER, "", {}, nullptr, {kEmpty}, nullptr, nullptr},
        CheckCase{"QuestionMark", D::IDC_STICKY_FOLDER, "c:\\a?b", {}, nullptr, {kInvalid}},
        CheckCase{"Slash", D::IDC_STICKY_FOLDER, "C:/notes", {}, nullptr, {kInvalid}},
        CheckCase{"Asterisk", D::IDC_STICKY_FOLDER, "C:\\no*tes", {}, nullptr, {kInvalid}},
        CheckCase{"QuoteAndAngles", D::IDC_STICKY_FOLDER, "C:\\\"<a>\"", {}, nullptr, {kInvalid}},
        CheckCase{"Bar", D::IDC_TEMP_FOLDER, "C:\\a|b", {}, nullptr, {kInvalid}},
        CheckCase{"SecondColon", D::IDC_STICKY_FOLDER, "C:\\a:b", {}, nullptr, {kInvalid}},
        CheckCase{"ControlCharacter", D::IDC_STICKY_FOLDER, "C:\\a\tb", {}, nullptr, {kInvalid}},
        CheckCase{"RelativeFolder",
                  D::IDC_STICKY_FOLDER,
                  "notes",
                  {},
                  nullptr,
                  {kFullPath},
                  nullptr,
                  "C:\\OV01K7MS\\notes"},
        CheckCase{
            "ExistingGainsBackslash", D::IDC_TEMP_FOLDER, "c:\\ov01k7ms", {}, "c:\\ov01k7ms\\", {}},
        CheckCase{"ShareIsAFullPath",
                  D::IDC_STICKY_FOLDER,
                  "\\\\host\\notes",
                  {IDCANCEL},
                  nullptr,
                  {kCreate}},
        CheckCase{"NewFolderMadeWhenAgreed",
                  D::IDC_STICKY_FOLDER,
                  "C:\\OV01K7MS\\NOTES",
                  {IDOK},
                  "C:\\OV01K7MS\\NOTES\\",
                  {kCreate},
                  "C:\\OV01K7MS\\NOTES"},
        CheckCase{"NewFolderRefused",
                  D::IDC_TEMP_FOLDER,
                  "C:\\OV01K7MS\\LATER\\",
                  {IDCANCEL},
                  nullptr,
                  {kCreate},
                  nullptr,
                  "C:\\OV01K7MS\\LATER"},
        CheckCase{"OnlyOneLevelIsMade",
                  D::IDC_STICKY_FOLDER,
                  "C:\\OV01K7MS\\A\\B",
                  {IDOK},
                  nullptr,
                  {kCreate, kCannot},
                  nullptr,
                  "C:\\OV01K7MS\\A"},
        CheckCase{"ProgramExists",
                  D::IDC_WORD_PROCESSOR,
                  "c:\\ov01k7ms\\WP.EXE",
                  {},
                  "c:\\ov01k7ms\\WP.EXE",
                  {}},
        CheckCase{"ProgramMissing",
                  D::IDC_WORD_PROCESSOR,
                  "C:\\OV01K7MS\\none.exe",
                  {},
                  nullptr,
                  {kNoFile}},
        CheckCase{
            "FolderIsNoProgram", D::IDC_WORD_PROCESSOR, "C:\\OV01K7MS", {}, nullptr, {kNoFile}},
        CheckCase{"ArgumentsAreNoFile",
                  D::IDC_WORD_PROCESSOR,
                  "C:\\OV01K7MS\\wp.exe /p",
                  {},
                  nullptr,
                  {kNoFile}},
        CheckCase{"EmptyProgram", D::IDC_WORD_PROCESSOR, "", {}, nullptr, {kNoFile}},
        CheckCase{"PagesTooLong", D::IDC_MAX_PAGES, "123456", {}, nullptr, {}},
        CheckCase{"PagesCapped", D::IDC_MAX_PAGES, "99999", {}, "65535", {}},
        CheckCase{"PagesLargestKept", D::IDC_MAX_PAGES, "65535", {}, "65535", {}},
        CheckCase{"PagesLeadingZeros", D::IDC_MAX_PAGES, "00012", {}, "00012", {}},
        CheckCase{"PagesEmpty", D::IDC_MAX_PAGES, "", {}, nullptr, {}},
        CheckCase{"PagesNotDigits", D::IDC_MAX_PAGES, "12a", {}, nullptr, {}},
        CheckCase{"PagesSigned", D::IDC_MAX_PAGES, "-5", {}, nullptr, {}}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

// Three refusals in a row, compared by the style of their boxes: a notice for the empty path, a
// question for the missing folder and a notice for the missing program.
TEST_F(Options, ChecksAskWithTheirIcons) {
    auto dlg = OpenModeless();
    // One answer for three boxes, since only the folder that does not exist is a question.
    desk.app->answers = {IDCANCEL};
    TypeAndLeave(*dlg, D::IDC_STICKY_FOLDER, "");
    TypeAndLeave(*dlg, D::IDC_STICKY_FOLDER, "C:\\NEW");
    TypeAndLeave(*dlg, D::IDC_WORD_PROCESSOR, "C:\\none.exe");
    ASSERT_EQ(desk.app->messageTypes.size(), 3u);
    EXPECT_EQ(desk.app->messageTypes[0], static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(desk.app->messageTypes[1], static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(desk.app->messageTypes[2], static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    // The invalid-path message lists every character the check refuses.
    const std::string invalid = Expanded({kInvalid})[0];
    // The backslash is not in the list because it separates folders. The colon is, although the
    // one after the drive letter is accepted.
    for (const char* c : {"/", ":", "?", "\"", "<", ">", "|", "*"})
        EXPECT_NE(invalid.find(std::string("' ") + c + " '"), std::string::npos) << c;
    dlg->DestroyWindow();
}

TEST_F(Options, OpeningShowsTheProfileAndLaysTheDialogOut) {
    // Stored in lower case on purpose: the list must still find the drive and show it as "E:".
    SetProfile("CD1", "e:");
    // These keys are inverted: DGP and DSC set to yes switch graphics printing and sound clips
    // off, as the expectations below show. Either case of the letter counts as yes.
    SetProfile("DGP", "Y");
    SetProfile("DSC", "y");
    auto dlg = OpenModeless();
    CComboBox* disc1 = static_cast<CComboBox*>(dlg->GetDlgItem(D::IDC_DISC1));
    // The entry for no particular drive comes first and leaves 23 others, as many as the letters
    // from D to Z.
    EXPECT_EQ(disc1->GetCount(), 24);
    CString s;
    disc1->GetLBText(0, s);
    EXPECT_EQ(s, D::AnyDrive());
    disc1->GetWindowText(s);
    EXPECT_EQ(s, "E:");
    EXPECT_FALSE(dlg->GetDlgItem(D::IDC_DISC2)->IsWindowEnabled());
    // Defaults: the program folder for notes; the program's TEMP for swap files.
    EXPECT_EQ(dlg->m_strStickyFolder, "C:\\OV01K7MS\\");
    EXPECT_EQ(dlg->m_strTempFolder, "C:\\OV01K7MS\\TEMP\\");
    EXPECT_EQ(dlg->m_strMaxPages, "0");
    EXPECT_FALSE(dlg->m_bGraphicsPrinting);
    EXPECT_FALSE(dlg->m_bSoundClips);
    EXPECT_TRUE(dlg->m_bVideo);
    EXPECT_TRUE(dlg->m_bAutoAudio);
    EXPECT_FALSE(dlg->GetDlgItem(D::IDC_MAX_PAGES)->IsWindowEnabled());
    EXPECT_FALSE(dlg->GetDlgItem(D::IDC_MAX_PAGES_LABEL)->IsWindowEnabled());
    dlg->GetDlgItemText(D::IDC_DISC1_LABEL, s);
    EXPECT_EQ(s, "Orvalen CD-ROM Drive 1");
    dlg->GetDlgItemText(D::IDC_VIDEO, s);
    EXPECT_EQ(s, "Enable Video");

    // The playback group is hidden and the dialog is shorter by its height.
    CWnd* group = dlg->GetDlgItem(D::IDC_PLAYBACK_GROUP);
    // A window counts as visible only when its parents are too, so these checks mean something
    // only because OpenModeless has shown the dialog.
    EXPECT_FALSE(group->IsWindowVisible());
    EXPECT_FALSE(dlg->GetDlgItem(D::IDC_DVD_VIDEO)->IsWindowVisible());
    EXPECT_FALSE(dlg->GetDlgItem(D::IDC_QUICKTIME)->IsWindowVisible());
    CRect g, ok, me, tmpl;
    group->GetWindowRect(&g);
    dlg->GetDlgItem(IDOK)->GetWindowRect(&ok);
    dlg->GetWindowRect(&me);
    // The OK button's place in the template, in dialog units. MapDialogRect turns it into pixels
    // for the dialog's font, and only then may it be moved to screen coordinates, as the scaling
    // must not touch the screen offset.
    CRect okTemplate(108, 253, 158, 267);
    dlg->MapDialogRect(&okTemplate);
    dlg->ClientToScreen(&okTemplate);
    // The button sits higher than the template puts it, by exactly the height of the hidden group.
    EXPECT_EQ(ok.top, okTemplate.top - g.Height());
    CRect client;
    dlg->GetClientRect(&client);
    // The template's whole client area in dialog units, converted the same way and compared with
    // the shortened dialog.
    CRect full(0, 0, 226, 274);
    dlg->MapDialogRect(&full);
    EXPECT_EQ(client.Height(), full.Height() - g.Height());
    // Centred over the frame, not at its corner.
    CRect frame;
    desk.frame.GetWindowRect(&frame);
    dlg->GetWindowRect(&me);
    // One pixel of slack, because halving an odd width or height rounds.
    EXPECT_LE(std::abs(me.CenterPoint().x - frame.CenterPoint().x), 1);
    EXPECT_LE(std::abs(me.CenterPoint().y - frame.CenterPoint().y), 1);
    // No label is cut: each text fits its control in the dialog's font.
    CClientDC dc(dlg.get());
    // A new device context starts with the system font, so the dialog's own font is selected
    // before measuring. The old one goes back before the context is released.
    CFont* old = dc.SelectObject(dlg->GetFont());
    for (CWnd* c = dlg->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        char cls[16] = {};
        ::GetClassName(c->m_hWnd, cls, sizeof cls);
        // SS_LEFT is zero and cannot be tested as a bit, so the type bits are masked out and
        // compared as a whole. Other controls and other kinds of static are skipped.
        if (std::string(cls) != "Static" || (c->GetStyle() & SS_TYPEMASK) != SS_LEFT)
            continue;
        CString text;
        c->GetWindowText(text);
        CRect r;
        c->GetClientRect(&r);
        EXPECT_LE(dc.GetTextExtent(text).cx, r.Width()) << text;
    }
    dc.SelectObject(old);
    dlg->DestroyWindow();
}

// The stored location is a share, not a drive letter. The box must still show it, or opening the
// dialog and pressing OK would lose the setting.
TEST_F(Options, ANetworkFolderSetElsewhereStaysChoosable) {
    SetProfile("CD1", "\\\\server\\ovdisc\\", "File Locations");
    auto dlg = OpenModeless();
    EXPECT_EQ(dlg->m_strDisc1Drive, "\\\\server\\ovdisc\\");
    CString s;
    dlg->GetDlgItem(D::IDC_DISC1)->GetWindowText(s);
    EXPECT_EQ(s, "\\\\server\\ovdisc\\");
    dlg->DestroyWindow();
}

// One row of the OK table: the profile beforehand, what the reader changes, and the keys expected
// afterwards.
struct WriteCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> before; // edition keys
    const char* location;                                    // "File Locations"/"CD1" before
    // Runs while the dialog is open, just before OK. An empty function means that OK is pressed on
    // an untouched dialog.
    std::function<void(COptionsDlg&)> change;
    std::vector<std::pair<const char*, const char*>> after; // "<none>" for absent
};

class Writes : public Options, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(Writes, OkWritesTheProfile) {
    const WriteCase& c = GetParam();
    MakeFile("C:\\OV01K7MS\\wp.exe");
    for (const auto& [k, v] : c.before)
        SetProfile(k, v);
    if (c.location)
        SetProfile("CD1", c.location, "File Locations");
    COptionsDlg dlg(&desk.frame);
    const int result = RunModal(dlg, {[&] {
                                    if (c.change)
                                        c.change(dlg);
                                    // Sent as a command, so the focus does not move first. A field
                                    // changed by the row is therefore checked by OK itself, as in
                                    // PageLimit.
                                    dlg.SendMessage(WM_COMMAND, IDOK, 0);
                                }});
    EXPECT_EQ(result, IDOK);
    for (const auto& [k, v] : c.after) {
        if (std::string(k) == "LOC")
            EXPECT_EQ(Profile("File Locations", "CD1"), v) << "File Locations CD1";
        else
            EXPECT_EQ(Profile(k), v) << k;
    }
    // None of the rows may raise a box, not even the page count that is lowered to 65535.
    EXPECT_TRUE(desk.app->messages.empty());
    // The frame hears that the options changed.
    desk.Run();
    // Read only after the desktop has run, and counted instead of compared whole: one change
    // notice is required, while other messages to the frame do not matter.
    const auto& heard = desk.frame.userMessages;
    EXPECT_EQ(std::count(heard.begin(), heard.end(),
                         std::make_tuple(static_cast<UINT>(WM_OV_OPTIONS_CHANGED), 0u, 0)),
              1);
}

// BM_CLICK acts as a press and release, so a check box toggles and its parent is notified as for a
// real click.
void Click(COptionsDlg& d, UINT id) {
    d.SendDlgItemMessage(static_cast<int>(id), BM_CLICK);
}
// Searches from the top for an entry that begins with the text, ignoring case. Selecting this way
// sends the parent no selection notice, so the dialog has to pick the choice up from the box when
// OK is pressed.
void Choose(COptionsDlg& d, const char* drive) {
    auto* box = static_cast<CComboBox*>(d.GetDlgItem(D::IDC_DISC1));
    box->SelectString(-1, drive);
}

// DGP, DVA and DSC store "y" for a switch that is off, while PAA and LPL store it for one that is
// on; an untouched dialog thus writes n, n, n, y and n. A chosen "E:" is stored as "E:\" under
// "File Locations", and the drive key of the edition section is removed, also when it was the only
// source of the drive.
INSTANTIATE_TEST_SUITE_P(
    Options, Writes,
    ::testing::Values(
        WriteCase{"EmptyProfileWritesTheDefaults",
                  {},
                  nullptr,
                  nullptr,
                  {{"CD1", "<none>"},
                   {"LOC", "<none>"},
                   {"SNL", "C:\\OV01K7MS\\"},
                   {"TFL", "C:\\OV01K7MS\\TEMP\\"},
                   {"WPL", ""},
                   {"DGP", "n"},
                   {"LPL", "n"},
                   {"MP", "0"},
                   {"DVA", "n"},
                   {"DSC", "n"},
                   {"PAA", "y"}}},
        WriteCase{"ADriveChosenIsTheLocatorsLocation",
                  {},
                  nullptr,
                  [](COptionsDlg& d) { Choose(d, "E:"); },
                  {{"CD1", "<none>"}, {"LOC", "E:\\"}}},
        WriteCase{"AnOlderDriveKeyMovesToTheLocator",
                  {{"CD1", "E:"}},
                  nullptr,
                  nullptr,
                  {{"CD1", "<none>"}, {"LOC", "E:\\"}}},
        WriteCase{"AnyDriveDeletesBothKeys",
                  {{"CD1", "F:"}},
                  "G:\\",
                  [](COptionsDlg& d) { Choose(d, "Any CD-ROM drive"); },
                  {{"CD1", "<none>"}, {"LOC", "<none>"}}},
        WriteCase{"SwitchesOff",
                  {},
                  nullptr,
                  [](COptionsDlg& d) {
                      // The profile is empty in this row, so the four boxes start checked and one
                      // click clears each.
                      for (UINT id : {D::IDC_GRAPHICS_PRINTING, D::IDC_VIDEO, D::IDC_SOUND_CLIPS,
                                      D::IDC_AUTO_AUDIO})
                          Click(d, id);
                  },
                  {{"DGP", "y"}, {"DVA", "y"}, {"DSC", "y"}, {"PAA", "n"}, {"LPL", "n"}}},
        WriteCase{"UpperCaseYesIsYes",
                  {{"DGP", "Y"}, {"DVA", "Y"}, {"PAA", "N"}, {"LPL", "Y"}},
                  nullptr,
                  nullptr,
                  {{"DGP", "y"}, {"DVA", "y"}, {"PAA", "n"}, {"LPL", "y"}}},
        WriteCase{"PageLimit",
                  {{"MP", "3"}},
                  nullptr,
                  [](COptionsDlg& d) {
                      Click(d, D::IDC_LIMIT_PRINT_LENGTH);
                      // The click must enable the page field at once, not only when the dialog is
                      // next opened.
                      EXPECT_TRUE(d.GetDlgItem(D::IDC_MAX_PAGES)->IsWindowEnabled());
                      d.SetDlgItemText(D::IDC_MAX_PAGES, "99999"); // checked at OK
                  },
                  {{"LPL", "y"}, {"MP", "65535"}}},
        WriteCase{"FoldersAndProgramAsTyped",
                  {{"SNL", "C:\\OV01K7MS"}, {"WPL", "C:\\OV01K7MS\\wp.exe"}},
                  nullptr,
                  [](COptionsDlg& d) { d.SetDlgItemText(D::IDC_TEMP_FOLDER, "C:\\OV01K7MS"); },
                  {{"SNL", "C:\\OV01K7MS\\"},
                   {"TFL", "C:\\OV01K7MS\\"},
                   {"WPL", "C:\\OV01K7MS\\wp.exe"}}}),
    [](const ::testing::TestParamInfo<WriteCase>& i) { return std::string(i.param.name); });

TEST_F(Options, CancelWritesNothing) {
    COptionsDlg dlg(&desk.frame);
    const int result = RunModal(dlg, {[&] {
                                    Click(dlg, D::IDC_VIDEO);
                                    Choose(dlg, "E:");
                                    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Profile("DVA"), "<none>");
    EXPECT_EQ(Profile("File Locations", "CD1"), "<none>");
    // Lets waiting messages reach the frame first; otherwise a notice still on its way would go
    // unseen and the test would pass wrongly.
    desk.Run();
    EXPECT_TRUE(desk.frame.userMessages.empty());
}

// Enter must check the field it is pressed in, although the focus stays there. Escape must not,
// although closing the dialog takes the focus from a field with a bad path in it.
TEST_F(Options, EnterInAFieldStillChecksItAndClosingAsksNothing) {
    COptionsDlg dlg(&desk.frame);
    CWnd* field = nullptr;
    auto press = [&](UINT vk) {
        desk.Screen().InjectKey(vk, true);
        desk.Screen().InjectKey(vk, false);
    };
    const int result = RunModal(dlg, {[&] {
                                          // Looked up inside the step, because the controls exist
                                          // only once the dialog runs. The second step uses the
                                          // same pointer.
                                          field = dlg.GetDlgItem(D::IDC_STICKY_FOLDER);
                                          field->SetFocus();
                                          field->SetWindowText("C:\\a?b");
                                          press(VK_RETURN);
                                      },
                                      [&] {
                                          // The check ran at OK: the dialog stays, with the old
                                          // folder back.
                                          EXPECT_EQ(desk.app->messages, Expanded({kInvalid}));
                                          EXPECT_TRUE(dlg.IsWindowVisible());
                                          CString s;
                                          field->GetWindowText(s);
                                          EXPECT_EQ(s, "C:\\OV01K7MS\\");
                                          // After the refusal the reader is back in the field that
                                          // was wrong.
                                          EXPECT_EQ(CWnd::GetFocus(), field);
                                          // Typed again and the dialog cancelled with the focus
                                          // still there.
                                          field->SetWindowText("C:\\a|b");
                                          press(VK_ESCAPE);
                                      }});
    EXPECT_EQ(result, IDCANCEL);
    // Still the single message from Enter: the second bad path, "C:\a|b", was dropped with the
    // dialog and not questioned.
    EXPECT_EQ(desk.app->messages, Expanded({kInvalid}));
    EXPECT_EQ(Profile("SNL"), "<none>");
}

TEST_F(Options, AProfileThatCannotBeWrittenIsSaidAndKeepsTheDialogOpen) {
    // A folder where the profile file belongs: it reads as empty and takes no writes.
    ASSERT_TRUE(::CreateDirectory(desk.app->GetProfilePath(), nullptr));
    COptionsDlg dlg(&desk.frame);
    bool stayed = false;
    const int result = RunModal(dlg, {[&] { dlg.SendMessage(WM_COMMAND, IDOK, 0); },
                                      [&] {
                                          // The handle is tested first, since it is null once the
                                          // dialog window is gone. The later IDCANCEL result
                                          // confirms that the failed OK did not end the dialog.
                                          stayed = dlg.m_hWnd && dlg.IsWindowVisible();
                                          dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                      }});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(desk.app->messages, std::vector<std::string>{"The options could not be saved."});
    desk.Run();
    // The frame is told of a change only when the profile was written.
    EXPECT_TRUE(desk.frame.userMessages.empty());
}

TEST_F(Options, BrowseButtonsFillTheFieldsWithTheChoice) {
    MakeFile("C:\\OV01K7MS\\TEMP\\writer.exe");
    ASSERT_TRUE(::CreateDirectory("C:\\OV01K7MS\\NOTES", nullptr));
    // Both logs are emptied first, so the counts below cover this dialog alone.
    pl::shell::ClearFolderBrowserLog();
    pl::user::ClearFileDialogLog();
    COptionsDlg dlg(&desk.frame);
    const int result =
        RunModal(dlg, {[&] {
                     // The answer is set before the click, because the click does not return until
                     // the browser it opens has been answered.
                     pl::shell::AnswerNextFolderBrowser("C:\\OV01K7MS\\NOTES");
                     Click(dlg, D::IDC_BROWSE_STICKY);
                     pl::shell::AnswerNextFolderBrowser("C:\\OV01K7MS\\TEMP");
                     Click(dlg, D::IDC_BROWSE_TEMP);
                     pl::user::AnswerNextFileDialog("C:\\OV01K7MS\\TEMP\\writer.exe");
                     Click(dlg, D::IDC_BROWSE_WORD_PROCESSOR);
                     dlg.SendMessage(WM_COMMAND, IDOK, 0);
                 }});
    EXPECT_EQ(result, IDOK);
    // The browser answered without a trailing backslash; the stored folder has gained one.
    EXPECT_EQ(Profile("SNL"), "C:\\OV01K7MS\\NOTES\\");
    EXPECT_EQ(Profile("TFL"), "C:\\OV01K7MS\\TEMP\\");
    EXPECT_EQ(Profile("WPL"), "C:\\OV01K7MS\\TEMP\\writer.exe");
    const auto& browsers = pl::shell::FolderBrowserLog();
    // An assertion, so that a missing entry stops the test before it is indexed.
    ASSERT_EQ(browsers.size(), 2u);
    EXPECT_EQ(browsers[0].title, "Choose a Sticky Note directory.");
    EXPECT_EQ(browsers[1].title, "Choose a Temporary Files directory.");
    EXPECT_EQ(browsers[0].flags, static_cast<UINT>(BIF_RETURNONLYFSDIRS));
    const auto& files = pl::user::FileDialogLog();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(files[0].save);
    // Only these three flags are compared, as the file dialog may carry others of its own.
    EXPECT_EQ(files[0].flags & (OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST),
              static_cast<DWORD>(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST));
}

// The reader's way: the dialog opened from the frame, filled with keys and
// clicks, looked at, and answered with its OK button.
TEST_F(Options, ReaderFillsTheDialogAndPressesOk) {
    MakeFile("C:\\OV01K7MS\\wp.exe");
    COptionsDlg dlg(&desk.frame);
    // Returns a step to be run later. The identifier is copied because the parameter is gone by
    // then, and the control is looked up when the step runs because the dialog does not exist
    // while the list is built.
    auto click = [&](UINT id) {
        return [&, id] {
            CRect r;
            dlg.GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
            desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
            pl::clock::Advance(1000); // never a double click
        };
    };
    // Copies only the pointer, so the text must outlive the run; the string literals passed below
    // do.
    auto type = [&](const char* text) {
        return [&, text] {
            for (const char* c = text; *c; ++c)
                desk.Screen().InjectChar(static_cast<unsigned char>(*c));
        };
    };
    auto key = [&](UINT vk) {
        return [&, vk] {
            desk.Screen().InjectKey(vk, true);
            desk.Screen().InjectKey(vk, false);
        };
    };
    // Selects the whole text, so that what is typed next replaces it instead of joining it.
    auto selectAll = [&](UINT id) {
        return [&, id] { dlg.GetDlgItem(static_cast<int>(id))->SendMessage(EM_SETSEL, 0, -1); };
    };
    desk.app->answers = {IDOK}; // make the new notes folder
    // End puts the caret behind "C:\OV01K7MS\", so typing NOTES gives the new folder, and the
    // click into the next field sets off its check and the question. The page field is clicked
    // only after its limit is switched on. In the drive list, two Downs go from the first entry
    // past D: to E:, and Return closes the list, not the dialog.
    const int result = RunModal(
        dlg, {click(D::IDC_STICKY_FOLDER), key(VK_END), type("NOTES"), click(D::IDC_WORD_PROCESSOR),
              selectAll(D::IDC_WORD_PROCESSOR), type("C:\\OV01K7MS\\wp.exe"),
              click(D::IDC_LIMIT_PRINT_LENGTH), click(D::IDC_MAX_PAGES),
              selectAll(D::IDC_MAX_PAGES), type("25"), click(D::IDC_AUTO_AUDIO),
              click(D::IDC_DISC1), key(VK_DOWN), key(VK_DOWN), key(VK_RETURN),
              [&] {
                  CRect r;
                  dlg.GetWindowRect(&r);
                  desk.Screen().SavePng("options_dialog.png", r);
              },
              click(IDOK)});
    EXPECT_EQ(result, IDOK);
    // One question in the whole run: the program and the page count were accepted silently.
    EXPECT_EQ(desk.app->messages, Expanded({kCreate}));
    EXPECT_EQ(Profile("SNL"), "C:\\OV01K7MS\\NOTES\\");
    EXPECT_TRUE(IsFolder("C:\\OV01K7MS\\NOTES"));
    EXPECT_EQ(Profile("WPL"), "C:\\OV01K7MS\\wp.exe");
    EXPECT_EQ(Profile("LPL"), "y");
    EXPECT_EQ(Profile("MP"), "25");
    EXPECT_EQ(Profile("PAA"), "n");
    EXPECT_EQ(Profile("File Locations", "CD1"), "E:\\");
    desk.Run();
    const auto& heard = desk.frame.userMessages;
    EXPECT_EQ(std::count(heard.begin(), heard.end(),
                         std::make_tuple(static_cast<UINT>(WM_OV_OPTIONS_CHANGED), 0u, 0)),
              1);
}

// Enter in the edit is the parent's OK; other keys are typed.
class EnterParent : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> commands;

protected:
    // Notifications from a control carry its window handle in lParam, so typing "ab" adds nothing
    // here; a zero lParam marks a command such as the OK being tested.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (lParam == 0) // not the edit's own notifications
            commands.emplace_back(wParam, lParam);
        return TRUE;
    }
};

TEST_F(Options, EnterInTheEditIsTheParentsOk) {
    EnterParent parent;
    // A plain window, not a dialog, so no dialog handling of Enter can produce the command: it has
    // to come from the edit.
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE,
                                CRect(10, 10, 300, 100), &desk.frame, 0));
    COVEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(5, 5, 200, 25), &parent, 2));
    EXPECT_STREQ(edit.GetRuntimeClass()->m_lpszClassName, "COVEdit");
    edit.SetFocus();
    // Enter arrives as the character '\r'. It must become the command and leave no trace in the
    // text, which stays "ab".
    for (UINT ch : {'a', 'b', '\r'})
        edit.SendMessage(WM_CHAR, ch, 1);
    CString s;
    edit.GetWindowText(s);
    EXPECT_EQ(s, "ab");
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0], std::make_pair(WPARAM{IDOK}, LPARAM{0}));
    // Destroys the child window as well, while both objects are still alive.
    parent.DestroyWindow();
}

} // namespace
