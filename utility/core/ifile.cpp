// SPDX-License-Identifier: MIT
// The type information of `_File`: one row per member, in slot order; the
// dispatch identifier of slot n is 0x6003005d + (n - 7).

#include "ifile.h"

#include "platform/com/binding.h"

namespace brantel {

// Builds the table once, on the first call, and returns a reference to that same object
// afterwards. Each row ties a member pointer to its slot, dispatch identifier, public name and
// parameter names, so a change to the class must be repeated here. Delete in slot 38, for example,
// lies 31 after slot 7, and 0x6003005d + 31 is 0x6003007c. Parameters wrapped in opt carry the
// value used when the caller omits them, and they stand last in their row: FindFiles can be called
// with three arguments. Enumeration defaults are written as qint32.
const com::InterfaceInfo &_File::typeInfo()
{
    using com::method;
    using com::opt;
    using R = RebootOptionConstants;
    // clang-format off
    static const com::InterfaceInfo info{"_File", _File::iid, {
        //                                slot dispatch id  name                  parameters
        method<&_File::Append>            (7,  0x6003005d, "Append",             {"FileName1", "FileName2"}),
        method<&_File::BaseName>          (8,  0x6003005e, "BaseName",           {"FileName"}),
        method<&_File::Create>            (9,  0x6003005f, "Create",             {"FileName"}),
        method<&_File::Compare>           (10, 0x60030060, "Compare",            {"FileName1", "FileName2"}),
        method<&_File::DeleteTree>        (11, 0x60030061, "DeleteTree",         {"DirName"}),
        method<&_File::FindDirs>          (12, 0x60030062, "FindDirs",           {"PathName", "DirCollection"}),
        method<&_File::Exist>             (13, 0x60030063, "Exist",              {"FileName"}),
        method<&_File::FindFiles>         (14, 0x60030064, "FindFiles",          {"PathName", "FileCollection", "Model", opt("FileType", "*.*"), opt("CallDoevents", false)}),
        method<&_File::GetAttrib>         (15, 0x60030065, "GetAttrib",          {"FileName"}),
        method<&_File::SetAttrib>         (16, 0x60030066, "SetAttrib",          {"FileName", "Attrib"}),
        method<&_File::ExtendName>        (17, 0x60030067, "ExtendName",         {"FileName"}),
        method<&_File::Size>              (18, 0x60030068, "Size",               {"FileName"}),
        method<&_File::GetTime>           (19, 0x60030069, "GetTime",            {"FileName", "TimeType"}),
        method<&_File::SetTime>           (20, 0x6003006a, "SetTime",            {"FileName", "TimeType", "FileTime"}),
        method<&_File::Title>             (21, 0x6003006b, "Title",              {"FileName"}),
        method<&_File::Path>              (22, 0x6003006c, "Path",               {"FileName"}),
        method<&_File::TempFileName>      (23, 0x6003006d, "TempFileName"),
        method<&_File::IsFolder>          (24, 0x6003006e, "IsFolder",           {"FileName"}),
        method<&_File::IsFile>            (25, 0x6003006f, "IsFile",             {"FileName"}),
        method<&_File::MakeDir>           (26, 0x60030070, "MakeDir",            {"PathName"}),
        method<&_File::NewNames>          (27, 0x60030071, "NewNames",           {"SourceFolderName", "TargetFolderName", "SourceFileNameCollection", "SourceFolderNameCollection", "TargetFileNameCollection", "TargetFolderNameCollection"}),
        method<&_File::RemoveDir>         (28, 0x60030072, "RemoveDir",          {"PathName"}),
        method<&_File::RightPath>         (29, 0x60030073, "RightPath",          {"PathName"}),
        method<&_File::TypeName>          (30, 0x60030074, "TypeName",           {"FileName"}),
        method<&_File::DiskSpace>         (31, 0x60030075, "DiskSpace",          {"DiskLatter"}),
        method<&_File::DriveIsReady>      (32, 0x60030076, "DriveIsReady",       {"DiskLatter"}),
        method<&_File::VolumeSerialNumber>(33, 0x60030077, "VolumeSerialNumber", {"VolumeName"}),
        method<&_File::DiskType>          (34, 0x60030078, "DiskType",           {"DiskLatter"}),
        method<&_File::VolumeLabel>       (35, 0x60030079, "VolumeLabel",        {"VolumeName"}),
        method<&_File::FileSize2String>   (36, 0x6003007a, "FileSize2String",    {"FileSize", opt("UseKB", false)}),
        method<&_File::Execute>           (37, 0x6003007b, "Execute",            {"FileName", opt("Parameter", ""), opt("WindowStyle", qint32(10)), opt("Wait", false)}),
        method<&_File::Delete>            (38, 0x6003007c, "Delete",             {"FileName", opt("RebootOption", qint32(R::NotReboot))}),
        method<&_File::Copy>              (39, 0x6003007d, "Copy",               {"SourceFileName", "TargetFileName", opt("RebootOption", qint32(R::NotReboot))}),
        method<&_File::Rename>            (40, 0x6003007e, "Rename",             {"SourceFileName", "TargetFileName", opt("RebootOption", qint32(R::NotReboot))}),
        method<&_File::RelativityName>    (41, 0x6003007f, "RelativityName",     {"FileName", "BasePart"}),
        method<&_File::GetContent>        (42, 0x60030080, "GetContent",         {"FileName"}),
        method<&_File::SetContent>        (43, 0x60030081, "SetContent",         {"FileName", "Content"}),
        method<&_File::GetINISetting>     (44, 0x60030082, "GetINISetting",      {"INIFileName", "AppName", "KeyName", opt("DefaultValue", "")}),
        method<&_File::SetINISetting>     (45, 0x60030083, "SetINISetting",      {"INIFileName", "AppName", "KeyName", "Value", opt("Add", false)}),
        method<&_File::FullName>          (46, 0x60030084, "FullName",           {"FileName", opt("FilePath", "")}),
        method<&_File::ShortName>         (47, 0x60030085, "ShortName",          {"FileName"}),
        method<&_File::TitleValidate>     (48, 0x60030086, "TitleValidate",      {"FileName"}),
    }};
    // clang-format on
    return info;
}

} // namespace brantel
