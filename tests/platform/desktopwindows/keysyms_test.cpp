// SPDX-License-Identifier: MIT
// Which key types which character.

#include "platform/desktopwindows/keysyms.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

using namespace desktopwin;

TEST(Keysyms, ControlCharactersHaveTheirKeysAndPrintableOnesAreThemselves)
{
    // Characters up to U+00FF are their own keysym; higher ones are 0x01000000 plus the code
    // point, so U+4E2D gives 0x01004e2d. The last case is two UTF-16 units but one key.
    const struct {
        QString text;
        std::vector<Keysym> keys;
    } cases[] = {
        {"\x1b(a)\r", {KeyEscape, '(', 'a', ')', KeyReturn}},
        {"\n\t\b", {KeyReturn, KeyTab, KeyBackspace}},
        {"Ä\"", {0xc4, '"'}},
        {"中", {0x01004e2d}},
        {QString::fromUcs4(U"\U0001F600"), {0x0101f600}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keysymsOf(c.text), c.keys) << c.text.toStdString();
}

TEST(Keysyms, OtherControlCharactersAndLoneSurrogatesHaveNoKey)
{
    // One such character refuses the whole text, as "a" before \x01 shows. U+2028, a line
    // separator, is refused too.
    for (const QString &text : {QString("a\x01"), QString("\x7f"), QString(QChar(0x85)), QString(QChar(0x2028)),
                                QString(QChar(0xdc80))})
        EXPECT_FALSE(keysymsOf(text)) << text.toStdString();
}

} // namespace
