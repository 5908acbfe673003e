// SPDX-License-Identifier: MIT
#pragma once

#include "ifile.h"

namespace brantel {

// The most used service: stateless members on names, files, folders, drives
// and INI files. Names and paths live in file_names.cpp; copying, renaming,
// deleting and running in file_operations.cpp; search, sizes, times,
// attributes, volumes and INI files in file_search.cpp.
class File final : public com::Dispatch<_File> {
public:
    static constexpr com::Guid clsid = com::guid("{3aeacbe0-c2ec-48a6-856d-c4782598e1c2}");

    File();
    ~File() override;

    bool Append(const QString &FileName1, const QString &FileName2) override;
    QString BaseName(const QString &FileName) override;
    bool Create(const QString &FileName) override;
    bool Compare(const QString &FileName1, const QString &FileName2) override;
    bool DeleteTree(const QString &DirName) override;
    void FindDirs(const QString &PathName, ComPtr<ICollection> &DirCollection) override;
    bool Exist(const QString &FileName) override;
    void FindFiles(const QString &PathName, ComPtr<ICollection> &FileCollection, FindFileConstants Model,
                   const QString &FileType, bool CallDoevents) override;
    FileAttribConstants GetAttrib(const QString &FileName) override;
    bool SetAttrib(const QString &FileName, FileAttribConstants Attrib) override;
    QString ExtendName(const QString &FileName) override;
    Currency Size(const QString &FileName) override;
    Date GetTime(const QString &FileName, TimeTypeConstants TimeType) override;
    bool SetTime(const QString &FileName, TimeTypeConstants TimeType, Date FileTime) override;
    QString Title(const QString &FileName) override;
    QString Path(const QString &FileName) override;
    // Only builds a name, the temporary folder plus an upper-case UUID in braces. Nothing is
    // created on disk; that is left to the caller.
    QString TempFileName() override;
    bool IsFolder(const QString &FileName) override;
    // True for whatever exists and is not a folder, so not just for regular files. A missing name
    // is false here and in IsFolder, so neither is the negation of the other.
    bool IsFile(const QString &FileName) override;
    // Makes each missing level in turn: "/a/b/c" tries "/a", "/a/b", then "/a/b/c". Single mkdir
    // failures are ignored and the result tells whether the full path is a folder at the end, so a
    // folder that was already there gives true.
    bool MakeDir(const QString &PathName) override;
    // Lists a source tree and the matching target names without copying anything. With source "/s"
    // and target "/t", "/s/a/b.txt" becomes "/t/a/b.txt". It calls itself for each subfolder with
    // the same four collections, adding a folder before its contents, so parents precede children.
    // If one of the collections is Nothing, it raises error 91 before any work.
    void NewNames(const QString &SourceFolderName, const QString &TargetFolderName,
                  ComPtr<ICollection> &SourceFileNameCollection, ComPtr<ICollection> &SourceFolderNameCollection,
                  ComPtr<ICollection> &TargetFileNameCollection, ComPtr<ICollection> &TargetFolderNameCollection) override;
    // Removes an empty folder only, as rmdir refuses one with entries; DeleteTree is the separate
    // member for trees.
    bool RemoveDir(const QString &PathName) override;
    QString RightPath(const QString &PathName) override;
    // Goes by the extension, not the content. Without a usable description from the MIME database
    // it gives the upper-cased extension and " 文件", or just "文件" when there is no extension.
    QString TypeName(const QString &FileName) override;
    Currency DiskSpace(const QString &DiskLatter) override;
    bool DriveIsReady(const QString &DiskLatter) override;
    QString VolumeSerialNumber(const QString &VolumeName) override;
    QString DiskType(const QString &DiskLatter) override;
    QString VolumeLabel(const QString &VolumeName) override;
    QString FileSize2String(Currency FileSize, bool &UseKB) override;
    qint32 Execute(const QString &FileName, const QString &Parameter, ShowWindowConstants WindowStyle,
                   bool Wait) override;
    bool Delete(const QString &FileName, RebootOptionConstants RebootOption) override;
    bool Copy(const QString &SourceFileName, const QString &TargetFileName, RebootOptionConstants RebootOption) override;
    bool Rename(const QString &SourceFileName, const QString &TargetFileName,
                RebootOptionConstants RebootOption) override;
    // Cuts by length and does not compare the text: "/a/b/c.txt" with base "/a/b" drops the five
    // characters of "/a/b/" and leaves "c.txt". FileName must therefore really begin with
    // BasePart.
    QString RelativityName(const QString &FileName, const QString &BasePart) override;
    QString GetContent(const QString &FileName) override;
    bool SetContent(const QString &FileName, const QString &Content) override;
    QString GetINISetting(const QString &INIFileName, const QString &AppName, const QString &KeyName,
                          const QString &DefaultValue) override;
    bool SetINISetting(const QString &INIFileName, const QString &AppName, const QString &KeyName,
                       const QString &Value, bool &Add) override;
    // A name starting with "/" comes back unchanged. Otherwise each leading "../" takes one folder
    // off the base, so "../x" on "/a/b" gives "/a/x", and climbing stops at the root. With an
    // empty FilePath the name is appended to the process's current folder as written, its "../"
    // included.
    QString FullName(const QString &FileName, const QString &FilePath) override;
    QString ShortName(const QString &FileName) override;
    bool TitleValidate(const QString &FileName) override;
};

} // namespace brantel
