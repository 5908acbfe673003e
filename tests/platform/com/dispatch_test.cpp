// SPDX-License-Identifier: MIT
// Table-driven dispatch: argument conversion, optional and by-reference
// parameters, properties, and errors that become exception information.

#include "platform/com/binding.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using com::Variant;

// Builds a small automation interface and its implementation, then calls it by name to test the
// dispatch table. The path is com::invoke, the rows in typeInfo, conversion of the arguments, and
// the C++ method of Sample; results, changed arguments and errors come back the same way. The last
// tests cover interface lookup, object lifetime and table rows that do not match the class.
class _Sample : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{11111111-2222-3333-4444-555555555555}");
    static constexpr const char *interfaceName = "_Sample";
    static const com::InterfaceInfo &typeInfo();

    // The order of declaration fixes the slots. IUnknown has three methods and IDispatch adds
    // four, slots 0 to 6, so the first one here is 7. Moving or inserting a method means
    // renumbering the rows in typeInfo.
    virtual QString Join(const QString &a, qint32 n, bool flag) = 0;       // 7
    virtual qint32 Twice(qint32 &value) = 0;                               // 8
    virtual QString Name() = 0;                                            // 9
    virtual void setName(const QString &v) = 0;                            // 10
    virtual void Fail(qint32 number) = 0;                                  // 11
    virtual void Fill(com::ComPtr<com::ICollection> items, qint32 n) = 0;  // 12
    virtual Variant Echo(const Variant &v) = 0;                            // 13

protected:
    // Protected, so that code holding an interface pointer cannot delete the object; it ends
    // through its reference count.
    ~_Sample() = default;
};

const com::InterfaceInfo &_Sample::typeInfo()
{
    using com::get;
    using com::method;
    using com::opt;
    using com::put;
    // Each row gives the slot, the dispatch identifier, the name and the parameters; opt marks one
    // that may be left out, with its default if it has one. The two Name rows share an identifier
    // but have separate slots. Being static, the table is built once and the returned reference
    // stays valid.
    static const com::InterfaceInfo info{"_Sample", _Sample::iid, {
        method<&_Sample::Join>(7, 0x60030000, "Join", {"a", opt("n", qint32(3)), opt("flag", false)}),
        method<&_Sample::Twice>(8, 0x60030001, "Twice", {"value"}),
        get<&_Sample::Name>(9, 0x68030000, "Name"),
        put<&_Sample::setName>(10, 0x68030000, "Name", {"Name"}),
        method<&_Sample::Fail>(11, 0x60030002, "Fail", {"number"}),
        method<&_Sample::Fill>(12, 0x60030003, "Fill", {"items", "n"}),
        method<&_Sample::Echo>(13, 0x60030004, "Echo", {opt("v")}),
    }};
    return info;
}

class Sample final : public com::Dispatch<_Sample> {
public:
    QString Join(const QString &a, qint32 n, bool flag) override
    {
        return QStringLiteral("%1/%2/%3").arg(a).arg(n).arg(flag ? "T" : "F");
    }
    // The return value differs from the changed argument, so a test can tell the two apart: 21
    // becomes 42 and the call returns 43.
    qint32 Twice(qint32 &value) override
    {
        value *= 2;
        return value + 1;
    }
    QString Name() override { return m_name; }
    void setName(const QString &v) override { m_name = v; }
    void Fail(qint32 number) override { throw com::Error::basic(number, QStringLiteral("boom"), QStringLiteral("Sample")); }
    void Fill(com::ComPtr<com::ICollection> items, qint32 n) override
    {
        for (qint32 i = 0; i < n; ++i)
            items->Add(QString::number(i));
    }
    Variant Echo(const Variant &v) override { return v.isMissing() ? Variant(QStringLiteral("missing")) : v; }

private:
    QString m_name;
};

com::ComPtr<com::IDispatch> sample()
{
    return com::ComPtr<com::IDispatch>(new Sample());
}

TEST(Dispatch, OptionalArgumentsTakeTheirDefaults)
{
    auto obj = sample();
    // Only a is given, so n is 3 and flag is false. The name is in lower case and must still be
    // found.
    EXPECT_EQ(com::invoke(obj.get(), "join", com::Method, {QStringLiteral("x")}).toText(), "x/3/F");
    // A missing argument in the middle takes its default without shifting the ones after it.
    EXPECT_EQ(com::invoke(obj.get(), "Join", com::Method, {QStringLiteral("x"), Variant::missing(), true}).toText(),
              "x/3/T");
    // Texts convert by the parameter's type, hexadecimal included.
    EXPECT_EQ(com::invoke(obj.get(), "Join", com::Method, {QStringLiteral("x"), QStringLiteral("0x10"), QStringLiteral("-1")}).toText(),
              "x/16/T");
    EXPECT_TRUE(com::invoke(obj.get(), "Echo", com::Method).toText() == "missing");
}

TEST(Dispatch, ByReferenceArgumentsAreWrittenBack)
{
    auto obj = sample();
    // The arguments stand in a vector of the caller's, since invokeRef writes the changed value
    // back into it.
    std::vector<Variant> args{qint32(21)};
    const Variant r = com::invokeRef(obj.get(), "Twice", com::Method, args);
    EXPECT_EQ(r.toI4(), 43);
    EXPECT_EQ(args[0].toI4(), 42);
}

TEST(Dispatch, PropertiesShareOneDispatchIdentifier)
{
    auto obj = sample();
    com::invoke(obj.get(), "Name", com::PropertyPut, {QStringLiteral("中文")});
    EXPECT_EQ(com::invoke(obj.get(), "Name", com::PropertyGet).toText(), "中文");
    // Basic callers read properties with the method flag too.
    EXPECT_EQ(com::invoke(obj.get(), "Name", com::Method | com::PropertyGet).toText(), "中文");
}

TEST(Dispatch, CollectionsFilledByTheCallee)
{
    auto obj = sample();
    // The collection already has one entry; Fill must add to this very object and not to a copy.
    // Item counts from 1, so the first entry is still kept.
    auto items = com::newCollection({QStringLiteral("kept")});
    com::invoke(obj.get(), "Fill", com::Method, {com::ComPtr<com::IDispatch>(items.get()), qint32(2)});
    EXPECT_EQ(com::texts(items.get()), (QStringList{"kept", "0", "1"}));
    EXPECT_EQ(items->Item(1).toText(), "kept");
}

TEST(Dispatch, FailuresArriveAsStatusAndExceptionInformation)
{
    auto obj = sample();
    struct Case {
        const char *name;
        std::vector<Variant> args;
        com::HRESULT status;
    };
    // The rows after Fail are turned down over the name or the arguments. Join lacks its required
    // a, then has one argument too many. The text many is no number, a type mismatch, while
    // 99999999999 is one but exceeds the 32-bit limit of 2147483647, an overflow.
    const std::vector<Case> cases = {
        {"Fail", {qint32(53)}, com::fromBasicError(53)},
        {"Join", {}, com::DISP_E_PARAMNOTOPTIONAL},
        {"Join", {QStringLiteral("a"), qint32(1), true, qint32(4)}, com::DISP_E_BADPARAMCOUNT},
        {"Join", {QStringLiteral("a"), QStringLiteral("many")}, com::DISP_E_TYPEMISMATCH},
        {"Join", {QStringLiteral("a"), QStringLiteral("99999999999")}, com::DISP_E_OVERFLOW},
        {"Nothing", {}, com::DISP_E_UNKNOWNNAME},
        {"Fill", {QStringLiteral("not an object"), qint32(1)}, com::DISP_E_TYPEMISMATCH},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            com::invoke(obj.get(), c.name, com::Method, c.args);
            ADD_FAILURE() << "no error";
        } catch (const com::Error &e) {
            EXPECT_EQ(quint32(e.status), quint32(c.status));
        }
    }
    try {
        // Looks at what the status alone does not show: the number, source and description given
        // where the error was thrown.
        com::invoke(obj.get(), "Fail", com::Method, {qint32(53)});
    } catch (const com::Error &e) {
        EXPECT_EQ(e.number, 53);
        EXPECT_EQ(e.source, "Sample");
        EXPECT_EQ(e.description, "boom");
    }
}

// One reading of an exception's text for every message: the program's own
// texts are UTF-8, whatever the locale's code page.
TEST(ErrorText, AnAutomationErrorByItsDescriptionAnyOtherByItsUtf8Text)
{
    EXPECT_EQ(com::errorText(com::Error::basic(53, QStringLiteral("找不到文件"), QStringLiteral("Sample"))),
              QStringLiteral("找不到文件"));
    EXPECT_EQ(com::errorText(std::runtime_error("无法读取“设计.dwg”")), QStringLiteral("无法读取“设计.dwg”"));
}

TEST(Dispatch, QueryInterfaceAnswersOnlyItsOwnIdentifiers)
{
    auto obj = sample();
    // as gives an empty pointer for an interface the object does not have, so it can be tested
    // directly.
    EXPECT_TRUE(obj.as<_Sample>());
    EXPECT_TRUE(obj.as<com::IUnknown>());
    EXPECT_FALSE(obj.as<com::ICollection>());
}

TEST(Dispatch, ObjectsGoWithTheirLastReference)
{
    // Compared with the count at the start, because other objects may be alive. Copying the
    // pointer adds a reference, not an object, so the count rises by one.
    const long before = com::liveObjects();
    {
        auto a = sample();
        auto b = a;
        EXPECT_EQ(com::liveObjects(), before + 1);
    }
    EXPECT_EQ(com::liveObjects(), before);
}

class _Wrong : public com::IDispatch {
public:
    virtual void First() = 0;  // slot 7
    virtual void Second() = 0; // slot 8
};

TEST(DispatchDeathTest, ARowInTheWrongSlotStopsTheProgram)
{
    // EXPECT_DEATH runs the statement in a child process, so the test program itself goes on.
    // Second sits in slot 8, but the row claims 7.
    EXPECT_DEATH(com::method<&_Wrong::Second>(7, 1, "Second"), "declared in slot 7 but sits in slot 8");
    // The slot is right this time, but First takes no parameters and the row names one.
    EXPECT_DEATH(com::method<&_Wrong::First>(7, 1, "First", {"extra"}), "different number of parameters");
}

} // namespace
