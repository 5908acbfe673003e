// SPDX-License-Identifier: MIT
// The menu bar, the tool bar and the right-click menu as built, written out
// as text and compared with the reviewed copy in data/maintrees.txt, so that
// a changed caption, key, shortcut, start state or command shows at once.
// Run with SKETRA_WRITE_GOLDEN=1 to write the file afresh for review.

#include "main/window/maintools.h"
#include "platform/controls/smartui.h"
#include "testenv.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace sketra {
namespace {

using controls::SmartUI;

// Renders three SmartUI trees as indented text, one line per action, and checks the result against
// a stored file. trees() builds each tree from its tool list and gives it its own TreeWriter;
// write() walks the actions, line() appends to m_text, and the three texts are joined under
// headings. The writer holds its SmartUI by reference, so that object must outlive it.
class TreeWriter {
public:
    explicit TreeWriter(const SmartUI &ui) : m_ui(ui) {}

    // Depth first, with a holder's line before those of its submenu, so the indentation alone
    // shows which entry belongs to which menu.
    void write(const QList<QAction *> &actions, int depth)
    {
        for (QAction *a : actions) {
            line(a, depth);
            if (a->menu())
                write(a->menu()->actions(), depth + 1);
        }
    }
    QString text() const { return m_text; }

private:
    void line(QAction *a, int depth)
    {
        const QString key = a->objectName();
        // May be null for an action without a tool; the enabled state is read from the tool, so
        // such a line never says "disabled".
        const controls::Tool *tool = m_ui.tool(key);
        QString kind = QStringLiteral("item");
        // The first match wins: a checkable action in a group is an "option", not a "check".
        if (a->isSeparator())
            kind = QStringLiteral("separator");
        else if (a->menu())
            kind = QStringLiteral("holder");
        else if (a->actionGroup())
            kind = QStringLiteral("option");
        else if (a->isCheckable())
            kind = QStringLiteral("check");
        QStringList states;
        if (tool && !tool->isEnabled())
            states << QStringLiteral("disabled");
        if (!a->isVisible())
            states << QStringLiteral("hidden");
        if (a->isChecked())
            states << QStringLiteral("checked");
        // Depth 2 puts four spaces before the key. Later fields are left out when they have
        // nothing to say, so a field's position is not fixed.
        QStringList fields{QString(depth * 2, u' ') + key, kind};
        if (!a->isSeparator())
            fields << u'"' + a->text() + u'"';
        if (!a->shortcut().isEmpty())
            fields << QStringLiteral("key=") + a->shortcut().toString();
        if (!states.isEmpty())
            fields << states.join(u',');
        const QString command = commandOfTool(key);
        if (!command.isEmpty() && command != key)
            fields << QStringLiteral("-> ") + command;
        else if (!command.isEmpty())
            fields << QStringLiteral("-> own");
        m_text += fields.join(QStringLiteral(" | ")) + u'\n';
    }

    const SmartUI &m_ui;
    QString m_text;
};

QString trees()
{
    // Declared before the three SmartUI objects, so it is destroyed after them.
    QWidget owner;
    const SmartUI menus(SmartUI::Style::MenuBar, menuTools(), &owner);
    const SmartUI toolbar(SmartUI::Style::ToolBar, toolbarTools(), &owner);
    const SmartUI popup(SmartUI::Style::Popup, popupTools(), &owner);

    QString out = QStringLiteral("# menu bar\n");
    TreeWriter m(menus);
    m.write(qobject_cast<QMenuBar *>(menus.widget())->actions(), 0);
    out += m.text() + QStringLiteral("\n# tool bar\n");
    TreeWriter t(toolbar);
    t.write(qobject_cast<QToolBar *>(toolbar.widget())->actions(), 0);
    out += t.text() + QStringLiteral("\n# right-click menu\n");
    TreeWriter p(popup);
    // Starts from the root's own menu action, so the root is written at depth 0 and its entries at
    // depth 1.
    p.write({popup.tool(QString::fromLatin1(PopupRoot))->menu()->menuAction()}, 0);
    return out + p.text();
}

TEST(MainTrees, MatchTheReviewedText)
{
    const QString golden = QStringLiteral(SKETRA_TREES_GOLDEN);
    const QString now = trees();
    // The file is closed at the end of this block, so the text is complete on disk before it is
    // read back below.
    if (qEnvironmentVariableIsSet("SKETRA_WRITE_GOLDEN")) {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(now.toUtf8());
    }
    const QString reviewed = QString::fromUtf8(sketra::test::readAll(golden));
    ASSERT_FALSE(reviewed.isEmpty()) << golden.toStdString();
    const QStringList want = reviewed.split(u'\n');
    const QStringList got = now.split(u'\n');
    // Stops at the first differing line of the common part; lines missing or added at the end show
    // only in the size check after it.
    for (int i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
}

} // namespace
} // namespace sketra
