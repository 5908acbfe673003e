// SPDX-License-Identifier: MIT
// A window that writes down the keys it receives, for tests that type into
// other applications' windows. Arguments: the caption, the record file. It
// prints its native window id once it is on screen.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

class Recorder final : public QWidget {
public:
    explicit Recorder(const QString &file) : m_file(file)
    {
        m_file.open(QIODevice::WriteOnly | QIODevice::Append);
        setFocusPolicy(Qt::StrongFocus);
        resize(320, 120);
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        QString token;
        switch (e->key()) {
        case Qt::Key_Escape: token = QStringLiteral("<Esc>"); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: token = QStringLiteral("<Enter>"); break;
        case Qt::Key_Tab: token = QStringLiteral("<Tab>"); break;
        case Qt::Key_Backspace: token = QStringLiteral("<BS>"); break;
        default: token = e->text(); break;
        }
        m_file.write(token.toUtf8());
        m_file.flush();
    }

private:
    QFile m_file;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    Recorder window(args[2]);
    window.setWindowTitle(args[1]);
    // The test says which window has the focus; a window that asked for it
    // itself once it showed could take it away from the one the test chose.
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.show();
    // A map request the window manager never answers (one that was still
    // starting, or went) is made again, at longer and longer intervals, so
    // the window shows however the manager fared.
    QElapsedTimer shown;
    shown.start();
    qint64 again = 5000;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed()) {
            if (shown.elapsed() >= again) {
                std::fprintf(stderr, "keyrecorder: the window did not show in %llds; shown again\n",
                             static_cast<long long>(again / 1000));
                window.hide();
                window.show();
                shown.restart();
                again *= 2;
            }
            return;
        }
        poll.stop();
        std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });
    poll.start(10);
    return app.exec();
}
