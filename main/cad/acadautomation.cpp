// SPDX-License-Identifier: MIT
#include "main/cad/acadautomation.h"

#include "platform/com/activation.h"
#include "platform/com/collection.h"
#include "platform/com/running.h"

#include <exception>
#include <optional>

namespace sketra::cad {

namespace {

using com::ComPtr;
using com::IDispatch;
using com::Variant;

// Runs one step; a failure is AutoCAD's and the next step goes on.
template <class F>
auto step(F f) -> std::optional<decltype(f())>
{
    // Turns a std::exception into an empty optional, so the caller can tell a failed step from one
    // that gave a value. Other exception types pass through.
    try {
        return f();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The form of step() for calls whose answer is not wanted; a failure leaves no trace.
template <class F>
void stepOnly(F f)
{
    try {
        f();
    } catch (const std::exception &) {
    }
}

// Reads a property that must hold an object. It throws both for a null target (error 91) and for a
// value that is no object (error 424, naming the property), so callers run it inside step() or
// stepOnly().
ComPtr<IDispatch> object(IDispatch *on, const char *property)
{
    if (!on)
        throw com::Error::basic(91, QStringLiteral("Object variable not set"));
    const Variant v = com::invoke(on, QString::fromLatin1(property), com::PropertyGet);
    if (!v.isObject() || !v.object())
        throw com::Error::basic(424, QStringLiteral("Object required"), QString::fromLatin1(property));
    return v.object();
}

// AutoCAD's point: three doubles, here the stand-in's collection of values.
Variant origin()
{
    ComPtr<com::ICollection> point = com::newCollection();
    for (int i = 0; i < 3; ++i)
        point->Add(0.0);
    return Variant(ComPtr<IDispatch>(point.get()));
}

} // namespace

ComPtr<IDispatch> runningAcad(const QString &className)
{
    // A failed lookup and an empty answer both end as a null pointer, so callers need only one
    // test.
    return step([&] { return com::activeObject(className); }).value_or(nullptr);
}

ComPtr<IDispatch> newAcad(const QString &className)
{
    return step([&] { return com::createObject(className); }).value_or(nullptr);
}

void openByAutomation(IDispatch *app, const QString &path)
{
    // With a null `app`, object() throws and `doc` stays empty; the steps below are still tried.
    const ComPtr<IDispatch> doc = step([&] { return object(app, "ActiveDocument"); }).value_or(nullptr);
    // Each variable is set in a step of its own, so a refused OSMODE does not keep SDI from being
    // set.
    for (const char *variable : {"OSMODE", "SDI"})
        stepOnly([&] {
            com::invoke(doc.get(), QStringLiteral("SetVariable"), com::Method, {QString::fromLatin1(variable), qint16(0)});
        });
    // Empty when the name could not be read, which the test below treats like a different drawing:
    // Open is then tried.
    const std::optional<QString> fullName =
        step([&] { return com::invoke(doc.get(), QStringLiteral("FullName"), com::PropertyGet).toText(); });
    if (!fullName || *fullName != path)
        stepOnly([&] { com::invoke(object(app, "Documents").get(), QStringLiteral("Open"), com::Method, {path}); });
    // Stands outside the opening step, so the application is asked to show itself even when Open
    // failed.
    stepOnly([&] { com::invoke(app, QStringLiteral("Visible"), com::PropertyPut, {true}); });
}

void insertBlocks(IDispatch *app, const QString &paths)
{
    const ComPtr<IDispatch> doc = step([&] { return object(app, "ActiveDocument"); }).value_or(nullptr);
    // Empty pieces are kept: "a.dwg,,b.dwg" gives three rounds, the middle one with an empty name.
    for (const QString &piece : paths.split(u',')) {
        // Adding the block and inserting it are separate steps: when Add fails, for instance,
        // InsertBlock is still tried with the same piece.
        stepOnly([&] {
            com::invoke(object(doc.get(), "Blocks").get(), QStringLiteral("Add"), com::Method, {origin(), piece});
        });
        stepOnly([&] {
            com::invoke(object(doc.get(), "ModelSpace").get(), QStringLiteral("InsertBlock"), com::Method,
                        {origin(), piece, 1.0, 1.0, 1.0, qint16(0)});
        });
    }
    // Showing and zooming come once, after the last piece, so the zoom can take in all that was
    // inserted.
    stepOnly([&] { com::invoke(app, QStringLiteral("Visible"), com::PropertyPut, {true}); });
    stepOnly([&] { com::invoke(app, QStringLiteral("ZoomAll"), com::Method); });
}

} // namespace sketra::cad
