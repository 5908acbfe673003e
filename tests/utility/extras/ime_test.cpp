// IME: names of keyboard layouts and switching, through a double, without a
// display, and against the XKB groups of an X server of the test's own.

#include "utility/extras/ime.h"

#ifdef SKETRA_HAVE_XKB
#include "platform/keyboard/xkblayouts.h"
#endif

#include "xserver.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using brantel::IME;

class FakeLayouts final : public keyboard::Layouts {
public:
    std::vector<keyboard::Layout> list() override { return layouts; }
    bool activate(quint32 id) override
    {
        activated << id;
        return true;
    }
    std::optional<quint32> active() override { return activated.isEmpty() ? 0 : activated.back(); }

    std::vector<keyboard::Layout> layouts;
    QList<quint32> activated;
};

struct ImeWithFake {
    std::shared_ptr<FakeLayouts> fake = std::make_shared<FakeLayouts>();
    com::ComPtr<IME> ime = com::make<IME>([f = fake] { return f; });
};

TEST(IME, EnglishLayoutsAreCalledEnglishAndOthersByTheirDescription)
{
    ImeWithFake t;
    t.fake->layouts = {{0, "Chinese"}, {1, "English (US)"}, {2, "German"}, {3, ""}};
    EXPECT_EQ(com::texts(t.ime->ListAll().get()), QStringList({"Chinese", "English", "German", "English"}));
}

TEST(IME, ChangeToActivatesTheFirstLayoutOfThatNameOnly)
{
    ImeWithFake t;
    t.fake->layouts = {{0, "Chinese"}, {1, "English (UK)"}, {2, "English (US)"}, {3, "Chinese"}};
    t.ime->ChangeTo("Chinese");
    t.ime->ChangeToEnglish();
    t.ime->ChangeTo("chinese");   // names are compared as written
    t.ime->ChangeTo("Japanese");
    EXPECT_EQ(t.fake->activated, QList<quint32>({0, 1}));
}

TEST(IME, WithoutADisplayThereIsOneEnglishLayout)
{
    const auto ime = com::make<IME>([] { return std::make_shared<keyboard::SingleLayout>(); });
    EXPECT_EQ(com::texts(ime->ListAll().get()), QStringList({"English"}));
    ime->ChangeToEnglish();
    ime->ChangeTo("German");
}

#ifdef SKETRA_HAVE_XKB
TEST(IME, TheXkbGroupsOfADisplayAreListedAndSwitched)
{
    sketra::test::XServer server;
    if (server.display().isEmpty() || QStandardPaths::findExecutable("setxkbmap").isEmpty())
        GTEST_SKIP() << "Xvfb or setxkbmap is not installed";
    // Two layouts on the test's own display only.
    ASSERT_EQ(QProcess::execute("setxkbmap", {"-display", QString::fromLatin1(server.display()), "-layout", "us,de"}),
              0);
    const QByteArray display = server.display();
    const auto probe = keyboard::XkbLayouts::open(display);
    ASSERT_TRUE(probe);
    if (probe->list().size() != 2)
        GTEST_SKIP() << "this X server kept its keymap: setxkbmap had no effect";
    const auto ime = com::make<IME>([display] { return std::shared_ptr<keyboard::Layouts>(keyboard::XkbLayouts::open(display)); });
    EXPECT_EQ(com::texts(ime->ListAll().get()), QStringList({"English", "German"}));
    ime->ChangeTo("German");
    EXPECT_EQ(probe->active(), 1u);
    ime->ChangeToEnglish();
    EXPECT_EQ(probe->active(), 0u);
    ime->ChangeTo("Klingon");
    EXPECT_EQ(probe->active(), 0u);
}
#endif

} // namespace
