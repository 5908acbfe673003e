// SPDX-License-Identifier: MIT
#include "main/dialogs/forminfopaste.h"

#include "main/app/cuttext.h"
#include "main/browser/pageservices.h"
#include "main/dialogs/dialogframe.h"
#include "main/fileops/pathparts.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/ui/windowframe.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace sketra {

namespace {

// 6330 × 2970 twips.
constexpr QSize Design(422, 198);
constexpr qint16 NameBytes = 20;
// In pixels; half of it, 16, also indents the icon under its heading.
constexpr int IconSide = 32;

using fileops::ReplaceAnswer;

// The buttons, left to right: each answers its index + 1.
// clang-format off
constexpr const char16_t *ButtonCaptions[] = {u"是(&Y)", u"全部(&A)", u"否(&N)", u"取消"};
// clang-format on
constexpr int CancelButton = 3;

} // namespace

// Month and day are not padded but the time is, on a 24-hour clock: 5 March 2024, 07:08:09 gives
// "修改时间: 2024年3月5日, 07:08:09".
QString FormInfoPaste::modifiedText(const QDateTime &time)
{
    const QDate d = time.date();
    return QStringLiteral("修改时间: %1年%2月%3日, %4")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(time.time().toString(QStringLiteral("hh:mm:ss")));
}

// Builds one row for each of the two files and the four answer buttons. Sizes and times are read
// once here, so a file that changes while the dialog is open still shows its old facts.
FormInfoPaste::FormInfoPaste(const QString &existing, const QString &incoming, FileTexts &texts, TypeIcons &icons,
                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInfoPaste"));
    setWindowTitle(QStringLiteral("确认文件替换"));
    ui::makeFixedDialog(*this);
    ui::answerPlainLetters(*this);
    setModal(true);

    // Only the incoming file's name is shown, passed through CutText first; the existing file's
    // name appears nowhere in the notice.
    m_notice = new QLabel(QStringLiteral("此文件夹已包含一个名为“") + CutText(fileops::fileNameOf(incoming), NameBytes)
                              + QStringLiteral("” 的文件"),
                          this);
    m_notice->setObjectName(QStringLiteral("Label1"));
    m_notice->setTextFormat(Qt::PlainText);

    // One row per file: its icon, its size and its last-write time.
    const QString files[] = {existing, incoming};
    auto *rows = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        rows->addWidget(new QLabel(i == 0 ? QStringLiteral("是否将现有文件") : QStringLiteral("替换为"), this));
        // Without facts for a file its size and time labels stay empty, but the row is still built
        // and the question still asked.
        const std::optional<fileoperation::Facts> facts = fileoperation::factsOf(files[i]);
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
        icon->setFixedSize(IconSide, IconSide);
        icon->setPixmap(QPixmap::fromImage(icons.icon(fileops::fileNameOf(files[i]), false)));
        auto *size = new QLabel(facts ? texts.sizeText(facts->size) : QString(), this);
        size->setObjectName(QStringLiteral("Label3(%1)").arg(i));
        auto *time = new QLabel(facts ? modifiedText(facts->modified) : QString(), this);
        time->setObjectName(QStringLiteral("Label4(%1)").arg(i));
        // Index 0 is the existing file and 1 the incoming one, in these arrays as in the object
        // names.
        m_icons[size_t(i)] = icon;
        m_sizes[size_t(i)] = size;
        m_times[size_t(i)] = time;
        auto *details = new QVBoxLayout;
        details->addWidget(size);
        details->addWidget(time);
        auto *row = new QHBoxLayout;
        row->addSpacing(IconSide / 2);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addLayout(details, 1);
        rows->addLayout(row);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QString::fromUtf16(ButtonCaptions[i]), this);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setDefault(i == 0);
        b->setAutoDefault(i == 0);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // The answer is stored before done() ends exec(), because ask() reads it right after.
            // The order of ButtonCaptions must match the values of ReplaceAnswer: "否" has index 2
            // and so answers 3.
            m_answer = ReplaceAnswer(i + 1);
            // "否" closes as Accepted too, so the result code cannot tell the first three answers
            // apart; m_answer can.
            done(i == CancelButton ? QDialog::Rejected : QDialog::Accepted);
        });
        m_buttons[size_t(i)] = b;
        buttons->addWidget(b);
    }

    auto *grid = new QGridLayout(this);
    grid->addWidget(dialogPicture(this, "dialog-question", QStyle::SP_MessageBoxQuestion), 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_notice, 0, 1);
    grid->addLayout(rows, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // As pixels at 15 twips each: 6330 / 15 = 422 and 2970 / 15 = 198.
    placeDialog(*this, Design);
}

void FormInfoPaste::keyPressEvent(QKeyEvent *event)
{
    // Esc is the cancel button's; the close box alone leaves the answer 0.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through click() runs the button's handler and records answer 4; QDialog's own
        // handling of Esc would reject without setting an answer.
        m_buttons[CancelButton]->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returns the stored answer and ignores the result of exec(). Besides the buttons' 1 to 4, the
// caller has to handle the 0 left by the close box.
fileops::ReplaceAnswer FormInfoPaste::ask(const QString &existing, const QString &incoming, FileTexts &texts,
                                          TypeIcons &icons, QWidget *owner)
{
    FormInfoPaste dialog(existing, incoming, texts, icons, owner);
    dialog.exec();
    return dialog.answer();
}

} // namespace sketra
