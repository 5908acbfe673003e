// SPDX-License-Identifier: MIT
// IME: names of keyboard layouts and switching, through a double, without a
// display, and against the XKB groups of an X server of the test's own.

#include "utility/extras/ime.h"

#ifdef SKETRA_HAVE_XKB
#include "platform/keyboard/xkblayouts.h"
#endif

#include "xserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
// An XKB folder whose rules give every keyboard two layouts, US English and
// German. The server is started with it because this Xvfb ignores keymaps
// uploaded later (setxkbmap and xkbcomp leave it at "us"). The components
// are the system's own, linked; only the rules are ours.
QString twoLayoutXkbFolder(const QString &base)
{
    const QString system = "/usr/share/X11/xkb";
    if (!QFileInfo(system + "/symbols/de").isFile())
        return {};
    const QString folder = base + "/xkb";
    if (!QDir().mkpath(folder + "/rules"))
        return {};
    for (const char *part : {"keycodes", "types", "compat", "symbols", "geometry"})
        if (!QFile::link(system + "/" + part, folder + "/" + part))
            return {};
    QFile rules(folder + "/rules/evdev");
    if (!rules.open(QIODevice::WriteOnly))
        return {};
    rules.write("! model = keycodes\n  * = evdev+aliases(qwerty)\n"
                "! model = geometry\n  * = pc(pc105)\n"
                "! model layout = symbols\n  * * = pc+us+de:2\n"
                "! model = types\n  * = complete\n"
                "! model = compat\n  * = complete\n");
    return rules.error() == QFileDevice::NoError ? folder : QString();
}

TEST(IME, TheXkbGroupsOfADisplayAreListedAndSwitched)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString xkb = twoLayoutXkbFolder(scratch.path());
    if (xkb.isEmpty())
        GTEST_SKIP() << "the system's XKB data (xkb-data) is not installed";
    sketra::test::XServer server(sketra::test::XServer::Manager::None, {"-xkbdir", xkb});
    if (server.display().isEmpty())
        GTEST_SKIP() << server.missing().toStdString();
    const QByteArray display = server.display();
    const auto probe = keyboard::XkbLayouts::open(display);
    ASSERT_TRUE(probe);
    ASSERT_EQ(probe->list().size(), 2u);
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
