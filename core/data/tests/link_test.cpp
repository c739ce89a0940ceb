/*
 * Checks how the factory turns link text and item numbers into references. One test feeds it a
 * table of links and reduces each result, a reference or an exception, to an outcome that is
 * compared with the row. The other passes numbers directly and looks at the class, file name,
 * media type and disc mask that come back. Both rely on the fixture's fake data services, which
 * supply the table record and collect logged messages. Exceptions arrive as pointers, so each
 * handler must Delete what it catches.
 */
#include "core/data/ReferenceFactory.h"

#include "core/data/HitList.h"
#include "core/data/Rin.h"
#include "testing/fakes/FakeDataServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ov::testing::CFakeOnlineReference;
using ov::testing::FakeDataServices;

enum class Outcome { NoPosition, Section, NotSupported, RinCode };

struct LinkCase {
    const char* link;
    Outcome outcome;
    // Stays -1 in rows that expect no section, where it is not compared.
    int section = -1;
};

class FactoryTest : public ::testing::Test {
protected:
    // The one disc item put into the fake table; the links to 123456 and the article check further
    // down depend on it.
    void SetUp() override { services.AddRomLink(123456, "1001", 5, 1); }
    FakeDataServices services;
    CReferenceFactory factory;
};

// T adds 230 to a number up to 25 and leaves 230 to 255 as they are: T7 gives 237, T25 gives 255,
// T230 stays 230. T26 would give 256 and is refused, as is T229, which lies between the two
// ranges.
TEST_F(FactoryTest, LinkGrammar) {
    const LinkCase cases[] = {
        {"ov://123456", Outcome::NoPosition},
        {"OV://123456", Outcome::NoPosition},
        {"Ov://123456", Outcome::NoPosition},
        {"ov://123456(T)", Outcome::NoPosition},
        {"ov://123456(t)", Outcome::NoPosition},
        {"ov://123456()", Outcome::NoPosition},
        {"ov://123456(7)", Outcome::Section, 7},
        {"ov://123456(0)", Outcome::Section, 0},
        {"ov://123456(T7)", Outcome::Section, 237},
        {"ov://123456(T0)", Outcome::Section, 230},
        {"ov://123456(T25)", Outcome::Section, 255},
        {"ov://123456(T230)", Outcome::Section, 230},
        {"ov://123456(T255)", Outcome::Section, 255},
        {"ov://123456(255)", Outcome::Section, 255},
        // Sections the position word cannot hold are refused, not wrapped.
        {"ov://123456(T26)", Outcome::NotSupported},
        {"ov://123456(T229)", Outcome::NotSupported},
        {"ov://123456(256)", Outcome::NotSupported},
        {"ov://123456(99999999999999999999)", Outcome::NotSupported},
        {"ov://123456(t7)", Outcome::NotSupported},
        {"ov://123456x", Outcome::NotSupported},
        {"ov://123456(7x)", Outcome::NotSupported},
        {"ov://123456 (7)", Outcome::NotSupported},
        {"ov:/123456", Outcome::NotSupported},
        {"ov:123456", Outcome::NotSupported},
        {"", Outcome::NotSupported},
        {"ov://pc000123", Outcome::NotSupported},
        {"ov://12345", Outcome::RinCode},
        {"ov://1234567", Outcome::RinCode},
        {"ov://", Outcome::RinCode},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.link);
        Outcome got = Outcome::NoPosition;
        std::unique_ptr<CReference> ref;
        int section = -1;
        try {
            ref.reset(factory.CreateReferenceFromLink(c.link));
            if (CHitList* positions = ref->GetPositionList()) {
                got = Outcome::Section;
                // A failed assertion leaves the whole test, which keeps GetAt(0) below from being
                // used on an empty list.
                ASSERT_EQ(positions->GetSize(), 1);
                section = positions->GetAt(0)->GetSection();
                EXPECT_EQ(positions->GetAt(0)->GetOffset(), 0);
                EXPECT_EQ(positions->GetAt(0)->GetLength(), 0);
            }
            EXPECT_STREQ(ref->GetLinkText(), c.link);
            EXPECT_EQ(ref->GetRin(), 123456);
        } catch (CNotSupportedException* e) {
            e->Delete();
            got = Outcome::NotSupported;
        } catch (CRinException* e) {
            // Cause 0 marks text that is no valid code, here a number without exactly six digits;
            // cause 1, checked further down, marks a number that belongs to no class.
            EXPECT_EQ(e->m_cause, 0);
            e->Delete();
            got = Outcome::RinCode;
        }
        EXPECT_EQ(got, c.outcome);
        if (c.outcome == Outcome::Section) {
            EXPECT_EQ(section, c.section);
        }
    }
}

TEST_F(FactoryTest, ReferencesByClass) {
    // Online items become references to downloaded files.
    std::unique_ptr<CReference> anim(factory.CreateReference(14011234, "Wheel", 4));
    auto* online = dynamic_cast<CFakeOnlineReference*>(anim.get());
    ASSERT_NE(online, nullptr);
    // 14011234 is 10000000 for online plus 4011234, which is number 1234 of the class starting at
    // 4010000, hence am001234.
    EXPECT_STREQ(online->GetLocalFileName(), "am001234.grf");
    EXPECT_EQ(anim->GetMediaType(), 0x400u);
    EXPECT_EQ(anim->GetDiscMask(), 4u);
    EXPECT_STREQ(anim->GetTitle(), "Wheel");
    std::unique_ptr<CReference> clone(anim->Clone());
    EXPECT_NE(dynamic_cast<CFakeOnlineReference*>(clone.get()), nullptr);

    struct OnlineCase {
        long rin;
        const char* file;
        DWORD type;
    } cases[] = {
        {10123456, "123456.rcv", 0x100},    {11000005, "pc000005.grf", 0x800},
        {14030002, "si000002.grf", 0x2000}, {16000003, "au000003.grf", 0x10000},
        {14050001, "bu000001.grf", 0},      {14040001, "qr000001.grf", 0x400},
    };
    for (const OnlineCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<CReference> r(factory.CreateReference(c.rin, "", 0));
        // The cast is unchecked and fits because each row holds an online number.
        EXPECT_STREQ(static_cast<CFakeOnlineReference*>(r.get())->GetLocalFileName(), c.file);
        EXPECT_EQ(r->GetMediaType(), c.type);
    }

    // An online map is neither text nor graphic.
    bool threw = false;
    try {
        // The delete matters just when nothing is thrown: it frees the unexpected reference, and
        // threw stays false.
        delete factory.CreateReference(13000001, "", 0);
    } catch (CNotSupportedException* e) {
        e->Delete();
        threw = true;
    }
    EXPECT_TRUE(threw);
    // Holds because the calls above log nothing; a new case before this point that logs a message
    // would change the count.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].first,
              "Error: Reference to online resource with unexpected type.");

    // Pop-up pictures skip the resource link table and keep the disc mask.
    std::unique_ptr<CReference> popup(factory.CreateReference(4060003, "Pop", 2));
    EXPECT_EQ(popup->GetMediaType(), 0x200000u);
    EXPECT_EQ(popup->GetRin(), 4060003);
    EXPECT_EQ(popup->GetDiscMask(), 2u);

    // Disc items come from the table; the disc mask given is not used.
    std::unique_ptr<CReference> article(factory.CreateReference(123456, "Rome", 64));
    EXPECT_EQ(article->GetMediaType(), 0x100u);
    EXPECT_EQ(article->GetDiscMask(), 1u);

    threw = false;
    try {
        // 4000000 lies just below the class that starts at 4010000 and belongs to none, so no
        // reference can be made.
        delete factory.CreateReference(4000000, "", 0);
    } catch (CRinException* e) {
        EXPECT_EQ(e->m_cause, 1);
        e->Delete();
        threw = true;
    }
    EXPECT_TRUE(threw);
}

} // namespace
