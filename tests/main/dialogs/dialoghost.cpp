// SPDX-License-Identifier: MIT
// Shows one of the program's dialogs, modal over a window of its own, on the
// display the environment names, for tests that look at what the desktop
// sees of it. Once the dialog is up it writes one line, the dialog's native
// window id and its owner's, and it ends when its standard input closes.
//
//   dialoghost delete|rename|change|question|warning

#include "main/dialogs/formchange.h"
#include "main/dialogs/forminfodel.h"
#include "main/dialogs/forminforename.h"
#include "platform/ui/prompter.h"
#include "platform/ui/scripted.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include <unistd.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::string which = argc > 1 ? argv[1] : "";

    QWidget owner;
    owner.setWindowTitle(QStringLiteral("owner"));
    owner.resize(300, 200);
    owner.show();

    ui::MessageBoxPrompter prompter;
    ui::ScriptedPrompter scripted;
    ui::ScriptedDialogs dialogs;
    const sketra::ChangeServices change{scripted, dialogs};
    const QString file = QStringLiteral("/d/a.dwg");
    const ui::Prompt question{ui::Icon::None, QString(), QStringLiteral("确定要清空图像缓存文件吗?"),
                              ui::Buttons::OkCancel, 0};
    const ui::Prompt warning{ui::Icon::Exclamation, QStringLiteral("警告"), QStringLiteral("文本"), ui::Buttons::Ok, 0};
    const std::map<std::string, std::function<void()>> shows = {
        {"delete", [&] { sketra::FormInfoDel::confirm({file}, &owner); }},
        {"rename", [&] { sketra::FormInfoRename::ask(scripted, file, QStringLiteral("a.dwg"), &owner); }},
        {"change", [&] { sketra::FormChange::showFolderMode(change, &owner); }},
        {"question", [&] { prompter.ask(question, &owner); }},
        {"warning", [&] { prompter.ask(warning, &owner); }},
    };
    const auto show = shows.find(which);
    if (show == shows.end())
        return 2;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            ::_exit(0);
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        std::printf("%llu %llu\n", static_cast<unsigned long long>(dialog->winId()),
                    static_cast<unsigned long long>(owner.winId()));
        std::fflush(stdout);
    });
    poll.start(20);
    QTimer::singleShot(0, show->second);
    return app.exec();
}
