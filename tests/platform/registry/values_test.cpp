// SPDX-License-Identifier: MIT
// Values: every type and shape of data comes back exactly, through the file.

#include "registryfixture.h"

using reg::Root;
using reg::Type;
using reg::Value;

namespace {

// Checks that registry values survive the trip through the hive file with type, bytes, name and
// order intact, and that the text helpers, the ANSI conversion and deletion agree with the stored
// form. The round trip writes a table of cases through one Registry and reads them with a second
// one opened on the same folder afterwards. The other tests work on single keys and look at the
// file text, the raw data or the status codes.
QString u(const char16_t *s) { return QString::fromUtf16(s); }

// Each byte from 0x00 to 0xFF once, in order, so a byte that the file format loses or alters shows
// up in the hex comparison.
QByteArray allBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

// One value to store. The label appears only in failure messages, because several names are empty
// or hard to print.
struct ValueCase {
    const char *what;
    QString name;
    Value value;
};

// The order of the table matters: the round trip test expects names and values back in the order
// they were set. Names must also differ by more than case, since a repeated one would replace the
// earlier value and the counts would no longer match. Data containing zero bytes is given with an
// explicit length, because a QByteArray built from a bare literal stops at the first NUL.
std::vector<ValueCase> valueCases()
{
    return {
        {"empty text", "empty", Value::fromString(u"")},
        {"Chinese text and name", u(u"名称"), Value::fromString(u(u"图纸目录 D:\\图纸"))},
        {"quotes and backslashes", "q", Value::fromString(u(u"say \"hi\" \\\\server\\share\\"))},
        {"line breaks and tabs", "lines", Value::fromString(u(u"a\r\nb\tc\x7f"))},
        {"embedded NUL", "nul", Value::fromString(QString("in") + QChar(0) + "side")},
        {"text without terminator", "raw", Value{Type::Sz, QByteArray("a\0b\0", 4)}},
        {"odd byte count", "odd", Value{Type::Sz, QByteArray("abc")}},
        {"lone surrogate", "sur", Value::fromString(QString("x") + QChar(char16_t(0xD800)))},
        {"outside the BMP", "emoji", Value::fromString(u(u"\U0001F600"))},
        {"expandable", "exp", Value::fromString(u(u"%HOME%\\bin"), Type::ExpandSz)},
        {"multi text", "multi", Value::fromMultiString({"a", u(u"图"), "c"})},
        {"dword zero", "d0", Value::fromDword(0)},
        {"dword max", "dmax", Value::fromDword(0xFFFFFFFF)},
        {"short dword", "dshort", Value{Type::Dword, QByteArray("\x01\x02", 2)}},
        {"big-endian dword", "dbe", Value{Type::DwordBigEndian, QByteArray("\x00\x00\x01\x00", 4)}},
        {"every byte", "bin", Value{Type::Binary, allBytes()}},
        {"empty binary", "bin0", Value{Type::Binary, {}}},
        {"none", "none", Value{Type::None, {}}},
        {"none with data", "none1", Value{Type::None, QByteArray("\x05", 1)}},
        {"an unlisted type (QWORD)", "qword", Value{Type(11), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8)}},
        {"default value", "", Value::fromString(u(u"默认"))},
        {"name with quotes and a break", "a\"b\\c\nd", Value::fromDword(7)},
    };
}

} // namespace

TEST_F(RegistryTest, EveryValueRoundTripsThroughTheHiveFile)
{
    const auto cases = valueCases();
    // All the cases go into one key, so a value that is written badly can also spoil its
    // neighbours, and the later checks would catch that.
    for (const ValueCase &c : cases)
        ASSERT_EQ(registry.setValue(Root::CurrentUser, "Software\\Values", c.name, c.value), 0)
            << c.what << ": " << registry.lastError().toStdString();

    // Opened only after the last write, so what it returns has to come from the hive file.
    const reg::Registry fresh(folder);
    QStringList expectedNames;
    for (const ValueCase &c : cases) {
        const std::optional<Value> back = fresh.value(Root::CurrentUser, "Software\\Values", c.name);
        ASSERT_TRUE(back.has_value()) << c.what;
        EXPECT_EQ(back->type, c.value.type) << c.what;
        // Compared as hex so that a mismatch prints readable bytes.
        EXPECT_EQ(back->data.toHex(), c.value.data.toHex()) << c.what;
        expectedNames << c.name;
    }
    EXPECT_EQ(fresh.valueNames(Root::CurrentUser, "Software\\Values"), expectedNames);

    const auto all = fresh.values(Root::CurrentUser, "Software\\Values");
    ASSERT_EQ(all.size(), qsizetype(cases.size()));
    // values() has to agree with the single lookups above, pair by pair and in the same order. The
    // size check before the loop keeps the index within range.
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(all[i].first, cases[i].name);
        EXPECT_EQ(all[i].second, cases[i].value) << cases[i].what;
    }
}

TEST_F(RegistryTest, HiveFileReadsLikeARegeditExport)
{
    registry.setString(Root::CurrentUser, u(u"Software\\软件"), "", u(u"默认"));
    registry.setDword(Root::CurrentUser, u(u"Software\\软件"), "Count", 31);
    registry.setValue(Root::CurrentUser, u(u"Software\\软件"), "Data", Value{Type::Binary, QByteArray("\x00\xff", 2)});
    registry.setString(Root::CurrentUser, u(u"Software\\软件"), "Path", "%A%", Type::ExpandSz);

    const QString text = QString::fromUtf8(sketra::test::readAll(userHive()));
    EXPECT_TRUE(text.startsWith("Windows Registry Editor Version 5.00\n")) << text.toStdString();
    // The unnamed value is written as @, 31 as eight hex digits (0000001f), and binary data as
    // comma-separated bytes. The expandable text is dumped as UTF-16 little-endian with its
    // terminator: %A% gives 25,00,41,00,25,00 and then 00,00.
    EXPECT_TRUE(text.contains(u(u"[HKEY_CURRENT_USER\\Software\\软件]\n@=\"默认\"\n\"Count\"=dword:0000001f\n"
                                u"\"Data\"=hex:00,ff\n\"Path\"=hex(2):25,00,41,00,25,00,00,00\n")))
        << text.toStdString();
}

TEST_F(RegistryTest, TextHelpersTakeAndGiveTheTextAsWritten)
{
    const QString multi = QString("a") + QChar(0) + "b" + QChar(0);
    struct Case { Type type; QString text; };
    // The empty text comes last on purpose: the size check after the loop reads the value this
    // case leaves behind, which is a lone UTF-16 NUL of two bytes.
    const Case cases[] = {{Type::Sz, u(u"中文")}, {Type::ExpandSz, "%PATH%"}, {Type::MultiSz, multi}, {Type::Sz, ""}};
    for (const Case &c : cases) {
        ASSERT_EQ(registry.setString(Root::LocalMachine, "Texts", "v", c.text, c.type), 0);
        EXPECT_EQ(registry.value(Root::LocalMachine, "Texts", "v")->type, c.type);
        EXPECT_EQ(registry.string(Root::LocalMachine, "Texts", "v"), c.text);
    }
    // A multi text is stored with one more NUL: its items end in two NULs.
    EXPECT_EQ(registry.value(Root::LocalMachine, "Texts", "v")->data.size(), 2);
    registry.setString(Root::LocalMachine, "Texts", "m", multi, Type::MultiSz);
    EXPECT_EQ(registry.value(Root::LocalMachine, "Texts", "m")->items(), QStringList({"a", "b"}));
    // Four zero bytes are two UTF-16 NULs: the one ending "b" and the one ending the list.
    EXPECT_TRUE(registry.value(Root::LocalMachine, "Texts", "m")->data.endsWith(QByteArray(4, '\0')));

    // setString takes only text types, and asking for a number type is refused with a status.
    EXPECT_EQ(registry.setString(Root::LocalMachine, "Texts", "v", "x", Type::Dword), reg::status::InvalidParameter);
    registry.setDword(Root::LocalMachine, "Texts", "n", 5);
    // A number read as text gives nullopt, the same answer as for a missing value, so string()
    // alone cannot tell the two apart.
    EXPECT_EQ(registry.string(Root::LocalMachine, "Texts", "n"), std::nullopt);
    EXPECT_EQ(registry.dword(Root::LocalMachine, "Texts", "n"), 5u);
    EXPECT_EQ(registry.string(Root::LocalMachine, "Texts", "missing"), std::nullopt);
}

TEST_F(RegistryTest, AnsiSizeCountsGbkBytesAndNuls)
{
    struct Case { Value value; int size; };
    // A GBK Chinese character takes two bytes, so the first case is 2 + 2 + 1 and a NUL, 6 in all.
    // The multi text is a, NUL, b, NUL and the closing NUL, 5 in all. Numbers and binary data
    // count their bytes as they are, with no terminator.
    const Case cases[] = {
        {Value::fromString(u(u"图纸A")), 6},
        {Value::fromString(u(u"")), 1},
        {Value::fromString(u(u"%A%"), Type::ExpandSz), 4},
        {Value::fromMultiString({"a", "b"}), 5},
        {Value::fromString(u(u"\U0001F600")), 3}, // "??" and the NUL
        {Value::fromDword(1), 4},
        {Value{Type::Binary, "abc"}, 3},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.value.ansiSize(), c.size) << c.value.data.toHex().toStdString();
        EXPECT_EQ(c.value.ansiData().size(), c.size);
    }
    // The literal is split because a hex escape takes in every hex digit after it, and the A would
    // become part of \xBC.
    EXPECT_EQ(Value::fromString(u(u"图A")).ansiData(), QByteArray("\xCD\xBC" "A\0", 4));
}

TEST_F(RegistryTest, DeletingValues)
{
    registry.setString(Root::CurrentUser, "K", "a", "1");
    registry.setString(Root::CurrentUser, "K", "", "default");
    // Value names match without regard to case, so "A" removes "a"; the second attempt below then
    // finds nothing.
    EXPECT_EQ(registry.deleteValue(Root::CurrentUser, "K", "A"), 0);
    EXPECT_FALSE(registry.valueExists(Root::CurrentUser, "K", "a"));
    EXPECT_EQ(registry.deleteValue(Root::CurrentUser, "K", "a"), reg::status::FileNotFound);
    EXPECT_EQ(registry.deleteValue(Root::CurrentUser, "Missing", "a"), reg::status::FileNotFound);
    EXPECT_EQ(registry.valueNames(Root::CurrentUser, "K"), QStringList({""}));
    EXPECT_EQ(registry.deleteValue(Root::CurrentUser, "K", ""), 0);
    EXPECT_TRUE(registry.valueNames(Root::CurrentUser, "K").isEmpty());
    // Deleting the last value leaves the key itself in place.
    EXPECT_TRUE(registry.keyExists(Root::CurrentUser, "K"));
}
