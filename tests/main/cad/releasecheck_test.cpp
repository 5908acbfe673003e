// SPDX-License-Identifier: MIT
// Which releases a window offers: a release's items are shown when its
// automation class is registered; the groups are enabled when something is
// offered, the insert groups not for R14 alone. The viewer's keys are those
// of its design; the main window's are tested on the window itself.

#include "main/cad/releasecheck.h"

#include <gtest/gtest.h>

namespace sketra::cad {
namespace {

// The viewer's AutoCAD items: menu items "mnuR14" … "mnuR2009" under
// "mnuOpen" and "mnuInsertBlock2000" … under "mnuInsertBlock"; tool keys
// "tbrOpenCadR14" … under "tbrOpenCAD" and "tbrInsertBlock2000" … under
// "tbrInsertBlock". No right-click entries.
AutoCadItemKeys viewerKeys()
{
    AutoCadItemKeys keys;
    keys.openGroups = {"mnuOpen", "tbrOpenCAD"};
    keys.insertGroups = {"mnuInsertBlock", "tbrInsertBlock"};
    for (const AutoCadRelease &r : autoCadReleases()) {
        keys.releaseItems.push_back({r.release, "mnuR" + keyName(r)});
        keys.releaseItems.push_back({r.release, "tbrOpenCadR" + keyName(r)});
        if (r.insert) {
            keys.releaseItems.push_back({r.release, "mnuInsertBlock" + keyName(r)});
            keys.releaseItems.push_back({r.release, "tbrInsertBlock" + keyName(r)});
        }
    }
    return keys;
}

ReleaseProbe registeredSuffixes(const QStringList &suffixes, QStringList *asked = nullptr)
{
    return [suffixes, asked](const QString &className) {
        if (asked)
            *asked << className;
        return suffixes.contains(className.mid(QStringLiteral("AutoCAD.Application.").size()));
    };
}

QStringList on(const std::vector<ItemState> &states)
{
    QStringList keys;
    for (const ItemState &s : states)
        if (s.on)
            keys << s.key;
    keys.sort();
    return keys;
}

QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

TEST(ReleaseCheck, TheViewerOffersExactlyTheReleasesRegistered)
{
    struct Case {
        QStringList suffixes;
        const char *code;
        QStringList visible;
        QStringList enabled;
    };
    const QStringList all{"mnuOpen", "tbrOpenCAD", "mnuInsertBlock", "tbrInsertBlock"};
    const Case cases[] = {
        {{}, "", {}, {}},
        {{"14"}, "140", {"mnuR14", "tbrOpenCadR14"}, {"mnuOpen", "tbrOpenCAD"}},
        {{"17.1"}, "171", {"mnuR2008", "tbrOpenCadR2008", "mnuInsertBlock2008", "tbrInsertBlock2008"}, all},
        {{"14", "16"}, "160",
         {"mnuR14", "tbrOpenCadR14", "mnuR2004", "tbrOpenCadR2004", "mnuInsertBlock2004", "tbrInsertBlock2004"}, all},
        {{"17"}, "170", {"mnuR2007", "tbrOpenCadR2007", "mnuInsertBlock2007", "tbrInsertBlock2007"}, all},
        {{"17.2", "14"}, "172", {"mnuR14", "tbrOpenCadR14", "mnuR2009", "tbrOpenCadR2009", "mnuInsertBlock2009",
                                 "tbrInsertBlock2009"}, all},
    };
    const AutoCadItemKeys keys = viewerKeys();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.suffixes.join(' ').toStdString());
        const AutoCadCheck check = CheckAutoCADMenus(keys, registeredSuffixes(c.suffixes));
        EXPECT_EQ(check.code, c.code);
        EXPECT_EQ(on(check.visible), sorted(c.visible));
        EXPECT_EQ(on(check.enabled), sorted(c.enabled));
        // Every item and group is set, not only the ones turned on.
        EXPECT_EQ(check.visible.size(), keys.releaseItems.size());
        EXPECT_EQ(check.enabled.size(), 4u);
    }
}

TEST(ReleaseCheck, EveryReleaseOfTheWindowIsProbedOnceWhateverTheAnswers)
{
    QStringList asked;
    CheckAutoCAD(viewerKeys(), registeredSuffixes({"14", "15", "16"}, &asked));
    EXPECT_EQ(asked, (QStringList{"AutoCAD.Application.14", "AutoCAD.Application.15", "AutoCAD.Application.15.1",
                                  "AutoCAD.Application.16", "AutoCAD.Application.16.1", "AutoCAD.Application.16.2",
                                  "AutoCAD.Application.17"}));
    asked.clear();
    CheckAutoCADMenus(viewerKeys(), registeredSuffixes({}, &asked));
    EXPECT_EQ(asked.size(), 9);
    EXPECT_EQ(asked.last(), "AutoCAD.Application.17.2");
}

TEST(ReleaseCheck, TheMainWindowNeverOffersAReleaseItDoesNotHave)
{
    // 2008 registered, and keys for it given: the main window still shows
    // nothing and disables its groups.
    const AutoCadCheck check = CheckAutoCAD(viewerKeys(), registeredSuffixes({"17.1"}));
    EXPECT_EQ(check.code, "");
    EXPECT_TRUE(on(check.visible).isEmpty());
    EXPECT_TRUE(on(check.enabled).isEmpty());
}

TEST(ReleaseCheck, WithoutTheLibraryNothingIsInstalled)
{
    const AutoCadCheck none = CheckAutoCADMenus(viewerKeys(), libraryProbe(nullptr));
    EXPECT_EQ(none.code, "");
    EXPECT_TRUE(on(none.visible).isEmpty());
    EXPECT_EQ(CheckAutoCADMenus(viewerKeys(), ReleaseProbe()).code, "");
}

} // namespace
} // namespace sketra::cad
