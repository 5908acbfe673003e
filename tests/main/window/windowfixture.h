// SPDX-License-Identifier: MIT
#pragma once
// The main window as the start-up makes it, driven headless: the utility
// library registered from the build, a copy of the program's data files in
// a scratch folder, settings in a scratch store and every prompt scripted.

#include "main/app/usersettings.h"
#include "main/browser/filelistview.h"
#include "main/window/formmain.h"
#include "main/window/mainparts.h"
#include "main/window/registration.h"

#include "platform/com/activation.h"
#include "platform/controls/smartui.h"
#include "platform/settings/settings.h"
#include "platform/ui/scripted.h"
#include "programfolder.h"
#include "testenv.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sketra::test {

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const Registration r = registerLibrary(binDir() + BrantelLibrary);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }

    void SetUp() override
    {
        state.Brantel = com::create<brantel::_Brantel>(brantel::CLSID_Brantel.toString());
        program = programFolder(dir);
        drawings = dir.mkdir("drawings");
    }

    void TearDown() override { closeWindow(); }

    // A window that is neither initialised nor loaded.
    std::unique_ptr<FormMain> makeForm()
    {
        return std::make_unique<FormMain>(MainServices{state, store, prompter, dialogs, desktop}, program);
    }

    // Initialises the window, wires its parts to it and loads it, as the
    // start-up does. A window started before is dropped without closing, so
    // that it stores no settings over the ones the test has put.
    FormMain &startWindow()
    {
        parts.reset();
        form.reset();
        state.StartingUp = true;
        form = makeForm();
        EXPECT_TRUE(form->initialize());
        parts = std::make_unique<MainParts>(*form);
        parts->controls.setPopupOpener([this](const QPoint &at) { popupsAt << at; });
        if (beforeLoad)
            beforeLoad(*parts);
        form->resize(1000, 700);
        form->load();
        QApplication::processEvents();
        return *form;
    }

    // Starts the window on the drawings folder with every file shown.
    void start(const char *pageSize = "100")
    {
        preset("OpenMode", "2");
        preset("OpenFolder", drawings);
        preset("FilterMode", "2");
        preset("PageSize", pageSize);
        startWindow();
    }

    void closeWindow()
    {
        parts.reset();
        if (form)
            form->close();
        form.reset();
    }

    // Files "f01.dwg" … in the drawings folder.
    QStringList makeFiles(int count)
    {
        QStringList paths;
        for (int i = 1; i <= count; ++i)
            paths << dir.write(QStringLiteral("drawings/f%1.dwg").arg(i, 2, 10, QChar(u'0')), "not a drawing");
        return paths;
    }

    // The search results a search for these files leaves.
    void found(const QStringList &paths)
    {
        state.SearchResults.clear();
        for (const QString &path : paths) {
            const QFileInfo info(path);
            state.SearchResults.append({info.fileName(), info.path() + '/', path, info.size(), 32});
        }
        state.SearchResultCount = qint32(state.SearchResults.size());
    }
    // The catalogue beside the program turns into something that is no
    // database.
    void damageCatalogue() const
    {
        QFile db(program + "/imageDB.dat");
        ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
        db.write(QByteArray(4096, 'x'));
    }

    QString setting(const char *key) const { return store.get(SettingsApp, SettingsSection, key, "<none>"); }
    void preset(const char *key, const QString &value) { store.save(SettingsApp, SettingsSection, key, value); }

    FileListView &list(int tab) const { return form->listView(tab); }
    QAbstractItemView &itemView(int tab) const { return *list(tab).view(); }
    QPoint centreOf(int tab, int row) const
    {
        return itemView(tab).visualRect(list(tab).model().index(row, 0)).center();
    }
    void select(int tab, std::initializer_list<int> rows)
    {
        QItemSelectionModel &s = *list(tab).selection();
        s.clear();
        for (int row : rows)
            s.setCurrentIndex(list(tab).model().index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // A click on a key of the tool bar or the right-click menu, or on a menu
    // item, as the user makes it.
    void click(controls::SmartUI &ui, const char *key) { ui.tool(key)->action()->trigger(); }
    // The shown entries of the right-click menu, "-" for a separator.
    QStringList popupEntries() const
    {
        QStringList out;
        for (QAction *a : form->popup().tool("drpMenu")->menu()->actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    QString panel(const char *key) const { return form->statusbar().tool(key)->text(); }

    TestDir dir;
    QString program;
    QString drawings;
    AppState state;
    settings::Store store{dir.path("registry")};
    ui::ScriptedPrompter prompter;
    ui::ScriptedDialogs dialogs;
    ui::RecordingDesktop desktop;
    std::unique_ptr<FormMain> form;
    std::unique_ptr<MainParts> parts;
    // Runs on the window's parts before the window loads.
    std::function<void(MainParts &)> beforeLoad;
    QList<QPoint> popupsAt;
};

} // namespace sketra::test
