// The standard dialogs behind the seam: names come back without loss, and a
// process without windows gets an error code instead of a dialog.

#include "platform/ui/dialogs.h"

#include "testenv.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using sketra::test::TestDir;

// Does `act` to the next modal window of type T once it is up, as a user
// would.
template <class T>
void inNext(const std::function<void(T *)> &act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(window);
    });
    poll->start(10);
}

void inNextDialog(const std::function<void(QFileDialog *)> &act) { inNext<QFileDialog>(act); }

// Types the name of `shown` into the next file dialog, as Qt shows it, and
// presses its button.
void chooseInNextDialog(const QString &shown)
{
    inNextDialog([shown](QFileDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QFileInfo(shown).fileName());
        QMetaObject::invokeMethod(dialog, "accept"); // what the Open or Save button does
    });
}

// A dialog that nobody answers fails the test instead of hanging it.
class Watchdog {
public:
    Watchdog()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog stayed open: " << w->metaObject()->className();
                w->close();
            }
        });
        m_timer.start(20000);
    }

private:
    QTimer m_timer;
};

TEST(StandardDialogs, ANameThatIsNotUtf8ComesBackToItsFile)
{
    Watchdog watchdog;
    TestDir dir;
    const QByteArray raw = QFile::encodeName(dir.path()) + "\xD6\xD0\xB9\xFA.dwg"; // "中国.dwg" in GBK
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QString shown = QFile::decodeName(raw); // what Qt shows: U+FFFD for the odd bytes

    ui::StandardDialogs dialogs;
    chooseInNextDialog(shown);
    const ui::FileAnswer answer = dialogs.openFiles({.folder = dir.path()});
    EXPECT_EQ(dialogs.lastError(), ui::dialogerror::None);
    ASSERT_EQ(answer.files.size(), 1);
    const QString expected = dir.path() + QChar(char16_t(0xDCD6)) + QString::fromUtf16(u"\u0439")
                           + QChar(char16_t(0xDCFA)) + ".dwg";
    EXPECT_EQ(answer.files[0], expected);

    // Saving over it asks first, as Qt asks for any other name: No keeps
    // the dialog open (and the user cancels), Yes gives the real name.
    for (const QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(int(button));
        chooseInNextDialog(shown);
        QString question;
        inNext<QMessageBox>([&question, button](QMessageBox *box) {
            question = box->text();
            box->button(button)->click();
            if (button == QMessageBox::No)
                inNextDialog([](QFileDialog *dialog) { dialog->reject(); });
        });
        const ui::FileAnswer saved = dialogs.saveFile({.folder = dir.path()});
        EXPECT_FALSE(question.isEmpty());
        EXPECT_EQ(saved.files, button == QMessageBox::Yes ? QStringList({expected}) : QStringList());
    }

    // Cancelled: nothing, and no error.
    inNextDialog([](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_TRUE(dialogs.saveFile({.folder = dir.path()}).files.isEmpty());
    EXPECT_EQ(dialogs.lastError(), ui::dialogerror::None);
}

} // namespace
