// File: copying, renaming, deleting, whole-file reading and writing, running.
// Not built yet: every member answers "not implemented".
#include "file.h"

#include "platform/com/error.h"

namespace brantel {

bool File::Append(const QString &FileName1, const QString &FileName2)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.Append"));
}

bool File::Create(const QString &FileName)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.Create"));
}

bool File::Compare(const QString &FileName1, const QString &FileName2)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.Compare"));
}

bool File::DeleteTree(const QString &DirName)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.DeleteTree"));
}

qint32 File::Execute(const QString &FileName, const QString &Parameter, ShowWindowConstants WindowStyle, bool Wait)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.Execute"));
}

bool File::Delete(const QString &FileName, RebootOptionConstants RebootOption)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.Delete"));
}

bool File::Copy(const QString &SourceFileName, const QString &TargetFileName, RebootOptionConstants RebootOption)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.Copy"));
}

bool File::Rename(const QString &SourceFileName, const QString &TargetFileName, RebootOptionConstants RebootOption)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.Rename"));
}

QString File::GetContent(const QString &FileName)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.GetContent"));
}

bool File::SetContent(const QString &FileName, const QString &Content)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.SetContent"));
}

} // namespace brantel
