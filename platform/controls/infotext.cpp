// SPDX-License-Identifier: MIT
#include "infotext.h"

#include <QTextLayout>

#include <algorithm>

namespace controls {

namespace {

// Counts the wrapped lines of the text with a separate QTextLayout and turns that count into the
// widget's height. The size hints and heightForWidth() share this calculation, and a new text or a
// resize calls updateGeometry() so that the parent's layout asks again. The wrap mode here serves
// both the editor and the count, since the two must break lines alike.
constexpr QTextOption::WrapMode Wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;

} // namespace

InfoText::InfoText(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setWordWrapMode(Wrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette p = palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    setPalette(p);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void InfoText::setText(const QString &text)
{
    setPlainText(text);
    updateGeometry();
}

void InfoText::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

int InfoText::linesAt(int textWidth) const
{
    const QString t = text();
    // An empty text, or a width of zero or less, counts as one line, so the height keeps room for
    // a row.
    if (t.isEmpty() || textWidth <= 0)
        return 1;
    int lines = 0;
    for (const QString &paragraph : t.split(u'\n')) {
        QTextLayout layout(paragraph, font());
        QTextOption option;
        option.setWrapMode(Wrap);
        layout.setTextOption(option);
        layout.beginLayout();
        int n = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth);
            ++n;
        }
        layout.endLayout();
        // A blank line still takes a row: "a\n\nb" splits into three parts and counts at least 3,
        // even where the empty part's layout yields no line.
        lines += std::max(n, 1);
    }
    return lines;
}

int InfoText::heightOfLines(int lines) const
{
    const QMargins m = contentsMargins();
    // With a line spacing of 15 and no margins, 3 lines give 3 * 15 + 2 = 47.
    return lines * fontMetrics().lineSpacing() + m.top() + m.bottom() + 2;
}

int InfoText::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return heightOfLines(linesAt(width - m.left() - m.right()));
}

QSize InfoText::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), heightOfLines(lineCount())};
}

QSize InfoText::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 4, heightOfLines(1)};
}

int InfoText::lineCount() const
{
    return linesAt(viewport()->width());
}

void InfoText::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // Narrower or wider, the text takes another number of lines.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

} // namespace controls
