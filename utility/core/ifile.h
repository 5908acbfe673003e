// SPDX-License-Identifier: MIT
#pragma once
// `_File`: names, files, folders, drives and INI files. Members are declared
// in slot order (slot 7 first); the order is the type library's.

#include "platform/com/collection.h"
#include "enums.h"

namespace brantel {

using com::ComPtr;
using com::Currency;
using com::Date;
using com::ICollection;

// Declares an abstract contract for working with files, which callers reach through a counted
// pointer and an implementation fills in. The order of the virtual members is part of that
// contract: in COM, slots 0 to 2 belong to IUnknown and 3 to 6 to IDispatch, so the first member
// here takes slot 7. Inserting or moving one shifts all that follow, and the table behind typeInfo
// has to agree in slot, name and parameters. Results come back as return values or, for the
// searches, through collections passed by reference.
class _File : public com::IDispatch {
public:
    // Callers ask for the interface by this identifier, and typeInfo puts the same one into its
    // table.
    static constexpr com::Guid iid = com::guid("{7e8fe086-e309-494c-bb74-ef82f6f995be}");
    // The table in typeInfo spells this name out again, so the two have to be kept equal.
    static constexpr const char *interfaceName = "_File";
    // Static, so the description can be read without an object.
    static const com::InterfaceInfo &typeInfo();

    virtual bool Append(const QString &FileName1, const QString &FileName2) = 0;                 // 7
    virtual QString BaseName(const QString &FileName) = 0;                                        // 8
    virtual bool Create(const QString &FileName) = 0;                                             // 9
    virtual bool Compare(const QString &FileName1, const QString &FileName2) = 0;                 // 10
    virtual bool DeleteTree(const QString &DirName) = 0;                                          // 11
    // The collection is a reference to the caller's pointer, so an implementation can fill the
    // object behind it or put another in its place.
    virtual void FindDirs(const QString &PathName, ComPtr<ICollection> &DirCollection) = 0;        // 12
    virtual bool Exist(const QString &FileName) = 0;                                              // 13
    // FileType and CallDoevents are optional for callers that go through the type information,
    // with "*.*" and false as their values. The C++ declaration has no defaults, so a direct call
    // passes all five arguments.
    virtual void FindFiles(const QString &PathName, ComPtr<ICollection> &FileCollection, FindFileConstants Model,
                           const QString &FileType, bool CallDoevents) = 0;                       // 14
    virtual FileAttribConstants GetAttrib(const QString &FileName) = 0;                           // 15
    virtual bool SetAttrib(const QString &FileName, FileAttribConstants Attrib) = 0;              // 16
    virtual QString ExtendName(const QString &FileName) = 0;                                      // 17
    // COM's Currency is a 64-bit integer scaled by 10,000. It therefore holds sizes above
    // 2,147,483,647, where a qint32 ends.
    virtual Currency Size(const QString &FileName) = 0;                                           // 18
    virtual Date GetTime(const QString &FileName, TimeTypeConstants TimeType) = 0;                // 19
    virtual bool SetTime(const QString &FileName, TimeTypeConstants TimeType, Date FileTime) = 0; // 20
    virtual QString Title(const QString &FileName) = 0;                                           // 21
    virtual QString Path(const QString &FileName) = 0;                                            // 22
    virtual QString TempFileName() = 0;                                                           // 23
    virtual bool IsFolder(const QString &FileName) = 0;                                           // 24
    virtual bool IsFile(const QString &FileName) = 0;                                             // 25
    virtual bool MakeDir(const QString &PathName) = 0;                                            // 26
    // Two folder names go in and four collections are passed by reference, files before folders
    // and source before target. All four have the same type, so the compiler cannot notice two
    // that are swapped.
    virtual void NewNames(const QString &SourceFolderName, const QString &TargetFolderName,
                          ComPtr<ICollection> &SourceFileNameCollection, ComPtr<ICollection> &SourceFolderNameCollection,
                          ComPtr<ICollection> &TargetFileNameCollection,
                          ComPtr<ICollection> &TargetFolderNameCollection) = 0;                    // 27
    virtual bool RemoveDir(const QString &PathName) = 0;                                          // 28
    virtual QString RightPath(const QString &PathName) = 0;                                       // 29
    virtual QString TypeName(const QString &FileName) = 0;                                        // 30
    // The spelling of the parameter is repeated in the type table. Change both together, as
    // callers may pass arguments by name.
    virtual Currency DiskSpace(const QString &DiskLatter) = 0;                                    // 31
    virtual bool DriveIsReady(const QString &DiskLatter) = 0;                                     // 32
    virtual QString VolumeSerialNumber(const QString &VolumeName) = 0;                            // 33
    virtual QString DiskType(const QString &DiskLatter) = 0;                                      // 34
    virtual QString VolumeLabel(const QString &VolumeName) = 0;                                   // 35
    // UseKB is a reference and yet optional: the table supplies false when it is omitted, while a
    // C++ caller needs a variable to pass.
    virtual QString FileSize2String(Currency FileSize, bool &UseKB) = 0;                          // 36
    // Only FileName is required through the type information. The others default to an empty
    // Parameter, WindowStyle 10 and no waiting.
    virtual qint32 Execute(const QString &FileName, const QString &Parameter, ShowWindowConstants WindowStyle,
                           bool Wait) = 0;                                                        // 37
    // RebootOption defaults to NotReboot in the table, here and in the two members that follow.
    virtual bool Delete(const QString &FileName, RebootOptionConstants RebootOption) = 0;         // 38
    virtual bool Copy(const QString &SourceFileName, const QString &TargetFileName,
                      RebootOptionConstants RebootOption) = 0;                                    // 39
    virtual bool Rename(const QString &SourceFileName, const QString &TargetFileName,
                        RebootOptionConstants RebootOption) = 0;                                  // 40
    virtual QString RelativityName(const QString &FileName, const QString &BasePart) = 0;         // 41
    virtual QString GetContent(const QString &FileName) = 0;                                      // 42
    virtual bool SetContent(const QString &FileName, const QString &Content) = 0;                 // 43
    // An omitted DefaultValue arrives as an empty string, so an implementation cannot tell it from
    // an empty one that was passed.
    virtual QString GetINISetting(const QString &INIFileName, const QString &AppName, const QString &KeyName,
                                  const QString &DefaultValue) = 0;                               // 44
    // Add is taken by reference like UseKB above, with false as the value for callers that leave
    // it out.
    virtual bool SetINISetting(const QString &INIFileName, const QString &AppName, const QString &KeyName,
                               const QString &Value, bool &Add) = 0;                              // 45
    // FilePath may be omitted and is then empty, so an implementation has to accept an empty
    // folder.
    virtual QString FullName(const QString &FileName, const QString &FilePath) = 0;               // 46
    virtual QString ShortName(const QString &FileName) = 0;                                       // 47
    virtual bool TitleValidate(const QString &FileName) = 0;                                      // 48

protected:
    // Protected, so code that holds a _File pointer cannot delete the object; its lifetime is left
    // to reference counting.
    ~_File() = default;
};

} // namespace brantel
