// SPDX-License-Identifier: MIT
// Control: lines of this program's own text boxes by window id; any other
// handle gives nothing.

#include "utility/extras/control.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using brantel::Control;

// winId() creates the native window if there is none yet, so a box that was never shown still gets
// an id to look up.
qint32 handleOf(QWidget &w)
{
    return qint32(w.winId());
}

TEST(Control, AnEmptyTextBoxHasOneEmptyLine)
{
    QPlainTextEdit box;
    const auto control = com::make<Control>();
    EXPECT_EQ(control->TextBoxLineCount(handleOf(box)), 1);
    EXPECT_EQ(control->TextBoxLine(handleOf(box), 0), "");
}

TEST(Control, LinesAreReadByIndexAndNothingOutsideThem)
{
    QTextEdit box;
    box.setPlainText("设计\n\n第三行 x");
    const auto control = com::make<Control>();
    const qint32 h = handleOf(box);
    ASSERT_EQ(control->TextBoxLineCount(h), 3);
    EXPECT_EQ(control->TextBoxLine(h, 0), "设计");
    EXPECT_EQ(control->TextBoxLine(h, 1), "");
    EXPECT_EQ(control->TextBoxLine(h, 2), "第三行 x");
    // The count is 3, so the valid indexes are 0 to 2. 3 is the first past the end, and -1 and
    // INT32_MIN check the lower side.
    for (qint32 index : {3, 4, 100, -1, INT32_MIN}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(control->TextBoxLine(h, index), "");
    }
}

TEST(Control, AWrappedParagraphCountsOneLinePerRowOnScreen)
{
    QPlainTextEdit box;
    box.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box.resize(120, 200);
    // Forty times "word " is 200 characters, 199 once the last space is trimmed, far too wide for
    // one row of a 120 pixel box.
    box.setPlainText(QString("word ").repeated(40).trimmed());
    box.show();
    const auto control = com::make<Control>();
    const qint32 h = handleOf(box);
    const qint32 count = control->TextBoxLineCount(h);
    ASSERT_GT(count, 1);
    QString joined;
    for (qint32 i = 0; i < count; ++i)
        joined += control->TextBoxLine(h, i);
    // The rows are joined with nothing between them, so a space at which a row wraps must stay in
    // one of the rows, and no line break may be added.
    EXPECT_EQ(joined, QString("word ").repeated(40).trimmed());
}

TEST(Control, AOneLineBoxAndForeignHandles)
{
    QLineEdit line("图号 A-01");
    const auto control = com::make<Control>();
    EXPECT_EQ(control->TextBoxLineCount(handleOf(line)), 1);
    EXPECT_EQ(control->TextBoxLine(handleOf(line), 0), "图号 A-01");

    QWidget plain;
    // plain has a real window id of this process but is no text box, so a valid id alone must not
    // be enough.
    for (qint32 h : {0, 0x7ffffff0, handleOf(plain)}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(control->TextBoxLineCount(h), 0);
        EXPECT_EQ(control->TextBoxLine(h, 0), "");
    }
}

} // namespace
