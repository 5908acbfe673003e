// SPDX-License-Identifier: MIT
// The reference of the start-up benchmark: a minimal Qt Widgets program that
// shows one empty main window, maximised as sketra's opens, and, once it is
// up and idle, reports it on its standard output and closes, as sketra does
// with SKETRA_QUIT_WHEN_IDLE.

#include "platform/instance/firstidle.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Hello"));
    window.showMaximized();
    instance::FirstIdle idle;
    QObject::connect(&idle, &instance::FirstIdle::reached, &window, [&window] {
        std::fputs("idle\n", stdout);
        std::fflush(stdout);
        window.close();
    });
    return app.exec();
}
