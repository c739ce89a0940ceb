// Class ids, BSTRs, variants, dispatch maps and the running-object table in one program.
#include "platform/kernel/src/session.h"
#include "platform/ole/tests/automation_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>

namespace {

TEST(ClassIdTest, BracedTextReadsAndWritesBack) {
    CLSID c{};
    // Lower-case digits are accepted here, and the text written back below is upper-case.
    ASSERT_EQ(CLSIDFromString(L"{5fef18c9-8ed9-44d9-be01-4feca4c919c5}", &c), S_OK);
    EXPECT_EQ(c.Data1, 0x5FEF18C9u);
    EXPECT_EQ(c.Data4[7], 0xC5);
    OLECHAR text[39];
    // 39 is 32 hex digits, 4 dashes, 2 braces and the closing zero. The count returned includes
    // that zero.
    EXPECT_EQ(StringFromGUID2(c, text, 39), 39);
    EXPECT_STREQ(text, L"{5FEF18C9-8ED9-44D9-BE01-4FECA4C919C5}");
    // One character too few gives 0 rather than a cut text.
    EXPECT_EQ(StringFromGUID2(c, text, 38), 0);
    // In turn: a digit short, a G that is no hex digit, a plus in place of a dash, and a lone
    // brace.
    for (const wchar_t* bad :
         {L"{5FEF18C9-8ED9-44D9-BE01-4FECA4C919C}", L"{5FEF18C9-8ED9-44D9-BE01-4FECA4C919CG}",
          L"{5FEF18C9+8ED9-44D9-BE01-4FECA4C919C5}", L"{"})
        EXPECT_EQ(CLSIDFromString(bad, &c), CO_E_CLASSSTRING) << bad;
    // Text without a brace is taken as a program name, so the error is an unregistered class, not
    // bad syntax.
    EXPECT_EQ(CLSIDFromString(L"No.Such.Program", &c), REGDB_E_CLASSNOTREG);
    EXPECT_TRUE(IsEqualGUID(IID_IDispatch, IID_IDispatch));
    EXPECT_FALSE(IsEqualGUID(IID_IDispatch, IID_IUnknown));
}

TEST(BstrTest, LengthsTextAndConversions) {
    BSTR s = SysAllocString(L"caf\u00e9");
    EXPECT_EQ(SysStringLen(s), 4u);
    // The byte length is stated through sizeof, because the width of a wide character differs
    // between platforms.
    EXPECT_EQ(SysStringByteLen(s), 4u * sizeof(OLECHAR));
    EXPECT_EQ(pl::ole::ToCp1252(s), "caf\xe9");
    SysFreeString(s);
    // Byte 0x80 in code page 1252 is U+20AC, so a plain widening of the byte would fail the check
    // below.
    CString euro("\x80 5");
    BSTR e = euro.AllocSysString();
    EXPECT_EQ(e[0], L'\u20ac');
    EXPECT_EQ(pl::ole::ToCp1252(e), "\x80 5");
    SysFreeString(e);
    // The explicit length keeps the zero in the middle; a scan for the end would stop after one
    // character.
    BSTR embedded = SysAllocStringLen(L"a\0b", 3);
    EXPECT_EQ(SysStringLen(embedded), 3u);
    SysFreeString(embedded);
    // A null BSTR stands for an empty string: it has length 0 and may be freed.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(VariantTest, ConversionsBetweenTheKindsAutomationUses) {
    // The variant returned owns its string, so each use below is paired with a VariantClear.
    auto text = [](const char* s) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = pl::ole::AllocFromCp1252(s, std::strlen(s));
        return v;
    };
    VARIANT src = text(" 1234 "), out;
    // out must be initialised before its first use as a destination, because a successful
    // conversion clears what the destination held.
    VariantInit(&out);
    ASSERT_EQ(VariantChangeType(&out, &src, 0, VT_I4), S_OK);
    EXPECT_EQ(out.lVal, 1234);
    // Source and destination are the same variant, which works only because the new value is
    // complete before the old one is cleared.
    ASSERT_EQ(VariantChangeType(&out, &out, 0, VT_BSTR), S_OK); // in place
    EXPECT_EQ(pl::ole::ToCp1252(out.bstrVal), "1234");
    VariantClear(&out);
    VariantClear(&src);
    // "abc" has no number, "12x" has text left over, and the empty string has nothing to read.
    for (const char* bad : {"abc", "12x", ""}) {
        src = text(bad);
        EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_I4), DISP_E_TYPEMISMATCH) << bad;
        VariantClear(&src);
    }
    // 70000 parses as a number but is above 32767, the most a VT_I2 holds, so the error is
    // overflow and not a mismatch.
    src = text("70000");
    EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_I2), DISP_E_OVERFLOW);
    VariantClear(&src);
    // A number that is no integer is refused, not cut.
    VARIANT nan;
    VariantInit(&nan);
    nan.vt = VT_R8;
    nan.dblVal = std::nan("");
    EXPECT_EQ(VariantChangeType(&out, &nan, 0, VT_I4), DISP_E_OVERFLOW);
    nan.dblVal = HUGE_VAL;
    EXPECT_EQ(VariantChangeType(&out, &nan, 0, VT_I2), DISP_E_OVERFLOW);
    VARIANT b;
    VariantInit(&b);
    b.vt = VT_BOOL;
    b.boolVal = VARIANT_TRUE;
    ASSERT_EQ(VariantChangeType(&out, &b, 0, VT_I4), S_OK);
    // VARIANT_TRUE is -1 in automation, and the conversion to a number keeps that rather than
    // giving 1.
    EXPECT_EQ(out.lVal, -1);
    VARIANT copy;
    VariantInit(&copy);
    src = text("copied");
    ASSERT_EQ(VariantCopy(&copy, &src), S_OK);
    // The copy has a string of its own, so both variants are cleared separately below.
    EXPECT_NE(copy.bstrVal, src.bstrVal);
    EXPECT_EQ(pl::ole::ToCp1252(copy.bstrVal), "copied");
    VariantClear(&copy);
    VariantClear(&src);
    EXPECT_EQ(src.vt, VT_EMPTY);
}

// Gives each test a new object whose first reference belongs to the fixture. A test that takes or
// hands out further references must see them released before TearDown, which expects the live
// count to be back at 0.
class DispatchMapTest : public ::testing::Test {
protected:
    void SetUp() override { object = new CTestAutomation; }
    void TearDown() override {
        // A test may have released the object itself, as the running-object table test does; a
        // second release would then touch a deleted object.
        if (CTestAutomation::s_alive)
            object->GetIDispatch(FALSE)->Release();
        EXPECT_EQ(CTestAutomation::s_alive, 0);
    }
    DISPID Id(const wchar_t* name) {
        LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
        DISPID id = 0;
        EXPECT_EQ(object->GetIDispatch(FALSE)->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
        return id;
    }
    CTestAutomation* object = nullptr;
};

TEST_F(DispatchMapTest, NamesGoToIdsByPositionAndCallsCarryTheirArguments) {
    // The ids are the places in the dispatch map: Echo stands first, Add second and View fifth.
    EXPECT_EQ(Id(L"Echo"), 1);
    EXPECT_EQ(Id(L"add"), 2); // without regard to case
    EXPECT_EQ(Id(L"View"), 5);
    LPOLESTR unknown[1] = {const_cast<LPOLESTR>(L"Nope")};
    DISPID id = 0;
    EXPECT_EQ(object->GetIDispatch(FALSE)->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id),
              DISP_E_UNKNOWNNAME);

    // TRUE adds a reference for the driver to release when it goes out of scope; the calls with
    // FALSE only borrow the pointer.
    COleDispatchDriver d(object->GetIDispatch(TRUE));
    CString echoed;
    d.InvokeHelper(1, DISPATCH_METHOD, VT_BSTR, &echoed, reinterpret_cast<const BYTE*>(VTS_BSTR),
                   "caf\xe9");
    EXPECT_STREQ(echoed, "echo:caf\xe9");
    LONG sum = 0;
    d.InvokeHelper(2, DISPATCH_METHOD, VT_I4, &sum, reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4),
                   40, 2);
    EXPECT_EQ(sum, 42);
    // Arguments are converted to the listed types: text to a number and back.
    CString numberAsText;
    // Echo is declared with a string parameter but is sent the number 7, so it sees the text "7".
    d.InvokeHelper(1, DISPATCH_METHOD, VT_BSTR, &numberAsText,
                   reinterpret_cast<const BYTE*>(VTS_I4), 7);
    EXPECT_STREQ(numberAsText, "echo:7");
    d.SetProperty(5, VT_BSTR, "view one");
    CString view;
    d.GetProperty(5, VT_BSTR, &view);
    EXPECT_STREQ(view, "view one");
    // Reading the member directly shows that the set reached the object itself.
    EXPECT_STREQ(object->m_strView, "view one");
}

TEST_F(DispatchMapTest, WrongCallsAreRefusedAndAnErrorRaisedInsideComesBack) {
    IDispatch* d = object->GetIDispatch(FALSE);
    VARIANT arg;
    VariantInit(&arg);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    DISPPARAMS one{&arg, nullptr, 1, 0};
    // Echo takes one argument and gets none. The count is checked before the method runs.
    EXPECT_EQ(d->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(d->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    arg.vt = VT_BSTR;
    arg.bstrVal = SysAllocString(L"not a number");
    // These are plain copies, so both elements point at arg's one string. Only arg is cleared
    // later; clearing the elements as well would free the string again.
    VARIANT two[2] = {arg, arg};
    DISPPARAMS pair{two, nullptr, 2, 0};
    // Starts at a value that is no index into two arguments, so the 1 expected below must have
    // been written by the call.
    UINT bad = 9;
    EXPECT_EQ(d->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &pair, nullptr, nullptr, &bad),
              DISP_E_TYPEMISMATCH);
    // DISPPARAMS lists arguments last to first, so index 1 is Add's first parameter. Both are bad,
    // and the first parameter is the one reported.
    EXPECT_EQ(bad, 1u);
    (void)one;
    VariantClear(&arg);
    EXCEPINFO info{};
    // Id 6 is Fail. What it throws comes back as a status with the details in info, not as a C++
    // exception through Invoke.
    EXPECT_EQ(d->Invoke(6, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, &info, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(info.wCode, 7);
    EXPECT_EQ(pl::ole::ToCp1252(info.bstrDescription), "It failed as asked.");
    // The description belongs to the caller once Invoke has filled it in.
    SysFreeString(info.bstrDescription);
    // FALSE keeps the driver from releasing d, which was borrowed from the object without a
    // reference of its own.
    COleDispatchDriver driver(d, FALSE);
    try {
        // The same failure through the driver is turned back into an exception with the same text.
        driver.InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (COleDispatchException* e) {
        EXPECT_STREQ(e->m_strDescription, "It failed as asked.");
        e->Delete();
    }
}

TEST_F(DispatchMapTest, TheRunningObjectTableHoldsAStrongRegistrationUntilRevoked) {
    ASSERT_TRUE(AfxOleInit());
    DWORD cookie = 0;
    ASSERT_EQ(RegisterActiveObject(object->GetIDispatch(FALSE), CLSID_TestAutomation,
                                   ACTIVEOBJECT_STRONG, &cookie),
              S_OK);
    // One reference is the creator's and one the table's, which a strong registration holds.
    EXPECT_EQ(object->m_dwRef, 2);
    IUnknown* found = nullptr;
    ASSERT_EQ(GetActiveObject(CLSID_TestAutomation, nullptr, &found), S_OK);
    // Within one program the table hands back the object itself; the test across programs expects
    // null here.
    EXPECT_EQ(CCmdTarget::FromIDispatch(static_cast<IDispatch*>(found)), object);
    // GetActiveObject gave the caller a reference. If it were kept, the count of 1 after the
    // revoke would not hold.
    found->Release();
    EXPECT_EQ(RevokeActiveObject(cookie, nullptr), S_OK);
    // A cookie is good for one revoke; the second finds no entry and must not release the object
    // again.
    EXPECT_EQ(RevokeActiveObject(cookie, nullptr), E_INVALIDARG);
    EXPECT_EQ(object->m_dwRef, 1);
    EXPECT_EQ(GetActiveObject(CLSID_TestAutomation, nullptr, &found), MK_E_UNAVAILABLE);
    COleDispatchDriver driver;
    COleException error;
    // With the registration gone there is no object to find, and the class is not registered for
    // starting a server either.
    EXPECT_FALSE(driver.CreateDispatch(CLSID_TestAutomation, &error));
    EXPECT_EQ(error.m_sc, REGDB_E_CLASSNOTREG);
    object->GetIDispatch(FALSE)->Release(); // the creator's reference: the object goes
    EXPECT_EQ(CTestAutomation::s_alive, 0);
}

TEST_F(DispatchMapTest, MalformedRequestsFromOtherProgramsAreRefused) {
    DWORD cookie = 0;
    ASSERT_EQ(RegisterActiveObject(object->GetIDispatch(FALSE), CLSID_TestAutomation,
                                   ACTIVEOBJECT_STRONG, &cookie),
              S_OK);
    // Puts the packet header in front of a body and returns the reply. AnswerPacket is expected to
    // return true even for a bad body, so a refusal is read from the reply and not from the
    // result.
    auto ask = [](uint16_t op, const pl::session::Bytes& body) {
        pl::session::Writer w;
        w.U32(0x3158564F).U16(op).U16(1).Raw(body.data(), body.size());
        pl::session::Bytes reply;
        EXPECT_TRUE(pl::session::AnswerPacket(w.bytes().data(), w.bytes().size(), reply));
        return reply;
    };
    // Each body begins with the cookie, the member id, the call kind and the number of arguments,
    // and then goes wrong in one way.
    std::vector<pl::session::Bytes> bad;
    {
        pl::session::Writer w; // too many arguments
        // Claims 1000 arguments while none follow, so the count cannot be taken at its word.
        w.U64(cookie).I64(1).U16(DISPATCH_METHOD).U32(1000);
        bad.push_back(w.Take());
    }
    {
        pl::session::Writer w; // an object where only numbers and strings may come
        // The number after VT_DISPATCH would be a pointer made up by the sender, so this kind must
        // be turned down before it is used.
        w.U64(cookie).I64(1).U16(DISPATCH_METHOD).U32(1).U16(VT_DISPATCH).U64(0x1234).U32(0);
        bad.push_back(w.Take());
    }
    {
        pl::session::Writer w; // a string that runs past the packet
        // The string claims a length of 999 with only four bytes behind it.
        w.U64(cookie).I64(1).U16(DISPATCH_METHOD).U32(1).U16(VT_BSTR).U32(999).U32(0);
        bad.push_back(w.Take());
    }
    {
        pl::session::Writer w; // no call kind
        // The call kind is a set of flags, and 0 names neither a method nor a property access.
        w.U64(cookie).I64(1).U16(0).U32(0).U32(0);
        bad.push_back(w.Take());
    }
    for (auto& body : bad) {
        pl::session::Bytes reply = ask(pl::session::kOleFirst + 2, body);
        // A refusal is six bytes with no body after them, and the fifth byte is 1.
        ASSERT_EQ(reply.size(), 6u);
        EXPECT_EQ(reply[4], 1) << "refused";
    }
    // A string is only ever a string.
    pl::session::Writer good;
    // Text that looks like a shell command and a path must come back unchanged behind Echo's
    // prefix.
    good.U64(cookie).I64(1).U16(DISPATCH_METHOD).U32(1).U16(VT_BSTR).Str("; rm -rf / ..\\x").U32(0);
    pl::session::Bytes reply = ask(pl::session::kOleFirst + 2, good.bytes());
    pl::session::Reader r(reply.data() + 6, reply.size() - 6);
    // Starts away from S_OK, so the check below passes only if the reply carried the status.
    int64_t hr = 1;
    uint16_t vt = 0;
    std::string s;
    ASSERT_TRUE(r.I64(hr) && r.U16(vt) && r.Str(s));
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(vt, VT_BSTR);
    EXPECT_EQ(s, "echo:; rm -rf / ..\\x");
    // The table's strong reference has to go before TearDown, whose single release would otherwise
    // leave the object alive and fail its count.
    RevokeActiveObject(cookie, nullptr);
}

} // namespace
