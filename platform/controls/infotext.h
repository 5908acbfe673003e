// SPDX-License-Identifier: MIT
#pragma once
// A text that reads as a label: read-only, without a frame, on the window's
// button face, and selectable so that it can be copied. A text too long for
// one line (a folder's path) wraps, at a word's end where it can and
// anywhere else where it must, over as many lines as it needs: nothing of
// it is cut.

#include <QPlainTextEdit>

namespace controls {

class InfoText : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit InfoText(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text);

    // The text's colour.
    void setTextColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The lines the text takes at the width it has now.
    int lineCount() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int linesAt(int textWidth) const;
    int heightOfLines(int lines) const;
};

} // namespace controls
