// SPDX-License-Identifier: MIT
#include "textbox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace textbox {

namespace {

QStringList documentLines(const QTextDocument *document)
{
    QStringList out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout *layout = block.layout();
        // A paragraph not laid out yet (its widget never shown) is one line.
        if (!layout || layout->lineCount() == 0) {
            out << text;
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            out << text.mid(line.textStart(), line.textLength());
        }
    }
    return out;
}

} // namespace

std::optional<QStringList> lines(quint64 windowId)
{
    if (windowId == 0)
        return std::nullopt;
    QWidget *widget = QWidget::find(WId(windowId));
    if (!widget)
        return std::nullopt;
    if (const auto *edit = qobject_cast<QPlainTextEdit *>(widget))
        return documentLines(edit->document());
    if (const auto *edit = qobject_cast<QTextEdit *>(widget))
        return documentLines(edit->document());
    if (const auto *edit = qobject_cast<QLineEdit *>(widget))
        return QStringList{edit->text()};
    // The viewport of a text edit has its own window when it is native.
    if (widget->parentWidget()) {
        if (const auto *edit = qobject_cast<QAbstractScrollArea *>(widget->parentWidget()))
            if (edit->viewport() == widget)
                return lines(quint64(edit->winId()));
    }
    return std::nullopt;
}

} // namespace textbox
