// File: search, sizes, times, attributes, volumes and INI files.
// Not built yet: every member answers "not implemented".
#include "file.h"

#include "platform/com/error.h"

namespace brantel {

void File::FindDirs(const QString &PathName, ComPtr<ICollection> DirCollection)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.FindDirs"));
}

void File::FindFiles(const QString &PathName, ComPtr<ICollection> FileCollection, FindFileConstants Model, const QString &FileType, bool CallDoevents)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.FindFiles"));
}

FileAttribConstants File::GetAttrib(const QString &FileName)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.GetAttrib"));
}

bool File::SetAttrib(const QString &FileName, FileAttribConstants Attrib)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.SetAttrib"));
}

Currency File::Size(const QString &FileName)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.Size"));
}

Date File::GetTime(const QString &FileName, TimeTypeConstants TimeType)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.GetTime"));
}

bool File::SetTime(const QString &FileName, TimeTypeConstants TimeType, Date FileTime)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.SetTime"));
}

Currency File::DiskSpace(const QString &DiskLatter)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.DiskSpace"));
}

bool File::DriveIsReady(const QString &DiskLatter)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.DriveIsReady"));
}

QString File::VolumeSerialNumber(const QString &VolumeName)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.VolumeSerialNumber"));
}

QString File::DiskType(const QString &DiskLatter)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.DiskType"));
}

QString File::VolumeLabel(const QString &VolumeName)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.VolumeLabel"));
}

QString File::FileSize2String(Currency FileSize, bool &UseKB)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.FileSize2String"));
}

QString File::GetINISetting(const QString &INIFileName, const QString &AppName, const QString &KeyName, const QString &DefaultValue)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.GetINISetting"));
}

bool File::SetINISetting(const QString &INIFileName, const QString &AppName, const QString &KeyName, const QString &Value, bool &Add)
{
    throw com::Error::notImplemented(QStringLiteral("_File"), QStringLiteral("File.SetINISetting"));
}

} // namespace brantel
