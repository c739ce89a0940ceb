/*
 * Exercises run-time class information, exceptions thrown by pointer, and the debug macros. Two
 * small classes, one dynamic and one also creatable by name, show how kind tests climb from
 * derived to base. The exception tests follow an object from its throw through its cause and
 * message text to Delete, which the catcher must call. The reporter and the call counter are
 * global state, so the order of steps within those tests matters.
 */
#include "platform/afx/afx.h"

#include <gtest/gtest.h>

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    int radius = 3;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

TEST(RuntimeClass, KindsAndCreation) {
    CCircle c;
    EXPECT_STREQ(c.GetRuntimeClass()->m_lpszClassName, "CCircle");
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(CShape().IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_FALSE(c.IsSerializable());
    // CShape is declared dynamic but not creatable, so its runtime class has no way to construct
    // one and gives null.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
    CObject* made = CRuntimeClass::FromName("CCircle")->CreateObject();
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(static_cast<CCircle*>(made)->radius, 3);
    delete made;
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("ccircle"), nullptr); // names match exactly
}

TEST(Exceptions, ThrownByPointerAndDeleted) {
    try {
        AfxThrowFileException(CFileException::fileNotFound, 2, "D:\\OV.DAT");
    } catch (CException* e) {
        // The fatal check leaves the test on a mismatch, so the cast below is reached only for a
        // file exception.
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        auto* fe = static_cast<CFileException*>(e);
        EXPECT_EQ(fe->m_cause, 2);
        EXPECT_EQ(fe->m_lOsError, 2);
        EXPECT_EQ(fe->m_strFileName, "D:\\OV.DAT");
        char text[64];
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
        EXPECT_STREQ(text, "D:\\OV.DAT was not found.");
        // Five bytes hold four characters and the terminator; a message cut short still counts as
        // success.
        char tiny[5];
        EXPECT_TRUE(e->GetErrorMessage(tiny, sizeof tiny));
        EXPECT_STREQ(tiny, "D:\\O");
        e->Delete();
    }
    try {
        AfxThrowUserException();
    } catch (CUserException* e) {
        e->Delete();
    }
    try {
        AfxThrowArchiveException(CArchiveException::badSchema);
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, 7);
        e->Delete();
    }
}

TEST(Exceptions, CausesFromHostAndWin32Errors) {
    EXPECT_EQ(CFileException::ErrnoToException(ENOENT), CFileException::fileNotFound);
    EXPECT_EQ(CFileException::ErrnoToException(EACCES), CFileException::accessDenied);
    EXPECT_EQ(CFileException::ErrnoToException(ENOSPC), CFileException::diskFull);
    EXPECT_EQ(CFileException::OsErrorToException(ERROR_PATH_NOT_FOUND), CFileException::badPath);
    EXPECT_EQ(CFileException::OsErrorToException(ERROR_SHARING_VIOLATION),
              CFileException::sharingViolation);
    // A code with no mapping of its own falls back to the generic cause.
    EXPECT_EQ(CFileException::OsErrorToException(9999), CFileException::generic);
}

TEST(Exceptions, ReportErrorGoesToTheReporter) {
    // Static storage lets the lambda write the text without capturing anything.
    static std::string shown;
    pl::afx::SetErrorReporter([](const char* text, UINT) {
        shown = text;
        return 1;
    });
    CMemoryException stackOne;
    // Delete must not free an object on the stack, so automatic deletion is turned off before it
    // is used.
    stackOne.m_bAutoDelete = FALSE;
    EXPECT_EQ(stackOne.ReportError(), 1);
    EXPECT_EQ(shown, "Out of memory.");
    stackOne.Delete(); // stays: it lives on the stack
    pl::afx::SetErrorReporter(nullptr);
}

} // namespace

namespace {

int g_calls = 0;
int Counted() {
    return ++g_calls;
}

TEST(DebugMacros, ChecksCompileAwayButVerifyRuns) {
    const int onlyChecked = 3; // used by ASSERT alone: must not warn
    ASSERT(onlyChecked == 3);
    // If the condition were evaluated it would both fail and raise the counter, so either effect
    // would show.
    ASSERT(Counted() > 100);
    TRACE("%d %s\n", Counted(), CString("x"));
    EXPECT_EQ(g_calls, 0);
    // The result is 1 only because the ASSERT and TRACE arguments above never ran.
    VERIFY(Counted() == 1);
    EXPECT_EQ(g_calls, 1);
}

} // namespace
