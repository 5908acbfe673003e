// SPDX-License-Identifier: MIT
#include "errorreport.h"

#include "log.h"

#include <array>

namespace brantel {

namespace {

// What follows the number differs per member: the order of source and
// description, and the colons (UnEncrypt's are full-width).
enum class Tail { SourceThenDescription, DescriptionThenSource, DescriptionThenText };

// How one member's report is worded. The differences between members live in these rows, so
// errorReport needs no branch per member, only one per tail.
struct ReportShape {
    ReportingMember member;
    // Follows the library's title directly, so it brings its own leading dot.
    const char16_t *label;
    const char16_t *numberTag;
    Tail tail;
};

// clang-format off
constexpr std::array<ReportShape, 5> kShapes{{
    {ReportingMember::FileExecute,          u".File.Execute",             u"错误号:",  Tail::SourceThenDescription},
    {ReportingMember::DBCreateADODBConnect, u".QXPDM.CreateADODBConnect", u"错误号:",  Tail::SourceThenDescription},
    {ReportingMember::SystemCreateUser,     u".ModuleFTP.CreateUser",     u"错误号:",  Tail::DescriptionThenSource},
    {ReportingMember::IISCreateFTPSite,     u".FTP.CreateFTPSite",        u"错误号:",  Tail::DescriptionThenSource},
    {ReportingMember::qxStringUnEncrypt,    u".qxstring.UnEncrypt",       u"错误号：", Tail::DescriptionThenText},
}};
// clang-format on

} // namespace

// Copies the three fields out, so the report does not depend on the exception object staying
// alive.
CaughtError caughtError(const com::Error &error)
{
    return {error.number, error.source, error.description};
}

QString errorReport(ReportingMember member, const CaughtError &e, const QString &extra)
{
    // Starts at the first row so that the pointer is never null: a member added to the enumeration
    // without a row here would be reported under File.Execute's label.
    const ReportShape *shape = &kShapes[0];
    for (const ReportShape &s : kShapes)
        if (s.member == member)
            shape = &s;
    const QString crlf = QStringLiteral("\r\n");
    // Two lines come first for every member: the title with the label, then the number. For
    // File.Execute and error 53 the second line reads "错误号:53".
    QString text = QStringLiteral("错误发生在") + Log::libraryTitle() + QString::fromUtf16(shape->label) + crlf
                 + QString::fromUtf16(shape->numberTag) + QString::number(e.number) + crlf;
    switch (shape->tail) {
    case Tail::SourceThenDescription:
        // Source and description share a line with nothing between them but the second tag.
        text += QStringLiteral("错误源:") + e.source + QStringLiteral("错误信息:") + e.description;
        break;
    case Tail::DescriptionThenSource:
        text += QStringLiteral("错误信息:") + e.description + QStringLiteral("错误源:") + e.source;
        break;
    case Tail::DescriptionThenText:
        // The only tail that uses `extra`; the other members' reports ignore it.
        text += QStringLiteral("错误信息：") + e.description + crlf + QStringLiteral("要解密的字符串为:") + extra;
        break;
    }
    return text;
}

qint32 writeErrorReport(ReportingMember member, const CaughtError &error, const QString &extra)
{
    // A Log fresh from construction points at the library's folder and title.
    com::ComPtr<Log> log(new Log());
    // The number goes to Append beside the text, and Append's result is what the caller gets.
    return log->Append(errorReport(member, error, extra), error.number);
}

} // namespace brantel
