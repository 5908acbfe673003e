// SPDX-License-Identifier: MIT
#include "main/browser/pagebox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace sketra {

namespace {

class DigitFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Characters other than digits never reach the box; keys without
            // a character (arrows, Home, Delete) move and delete as usual.
            // Delete brings the text DEL along, yet types nothing.
            const QString text = key->key() == Qt::Key_Delete ? QString() : key->text();
            const bool character = !text.isEmpty() || key->key() == Qt::Key_Backspace ||
                                   key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (character && !(text.size() == 1 && text[0] >= u'0' && text[0] <= u'9'))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void makeDigitBox(QLineEdit &box)
{
    box.setMaxLength(PageBoxLength);
    box.installEventFilter(new DigitFilter(&box));
}

qint16 pageOfBox(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 1;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 0)
        return 1;
    return qint16(std::min(n, 32767));
}

qint16 pageOfButton(int step, qint16 current, qint16 count)
{
    switch (step) {
    case 0:
        return 1;
    case 1:
        return qint16(current - 1);
    case 2:
        return qint16(current + 1);
    default:
        return count;
    }
}

} // namespace sketra
