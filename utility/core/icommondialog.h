// SPDX-License-Identifier: MIT
#pragma once
// `_CommonDialog`: the standard open, save, colour and folder dialogs, which
// remember per user the folder last used, and the desktop's properties window
// of a file. Members are declared in slot order (slot 7 first).

#include "platform/com/collection.h"

namespace brantel {

using com::ComPtr;
using com::ICollection;
using com::OleColor;

// The flags of the open and save dialogs, with the platform's values.
enum class OFNFlags : qint32 {
    OFN_ReadOnly = 0x1,
    OFN_OverWritePrompt = 0x2,
    OFN_HideReadOnly = 0x4,
    OFN_NoChangeDir = 0x8,
    OFN_ShowHelp = 0x10,
    OFN_EnableHook = 0x20,
    OFN_EnableTemplate = 0x40,
    OFN_EnableTemplateHandle = 0x80,
    OFN_NovaliDate = 0x100,
    OFN_AllowMultiSelect = 0x200,
    OFN_ExtensionDifferent = 0x400,
    OFN_PathMustExist = 0x800,
    OFN_FileMustExist = 0x1000,
    OFN_CreatePrompt = 0x2000,
    OFN_ShareAWare = 0x4000,
    OFN_NoReadOnlyReturn = 0x8000,
    OFN_NoTestFileCreate = 0x10000,
    OFN_NoNetWorkButton = 0x20000,
    OFN_NoLongNames = 0x40000,
    OFN_Explorer = 0x80000,
    OFN_NoDereferenceLinks = 0x100000,
    OFN_LongNames = 0x200000,
};

class _CommonDialog : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{c22d798d-a144-4091-9456-165a5a13c572}");
    static constexpr const char *interfaceName = "_CommonDialog";
    static const com::InterfaceInfo &typeInfo();

    virtual QString LastError() = 0;                                                              // 7
    virtual ComPtr<ICollection> OpenFile(qint32 hWnd, const QString &FileType, const QString &InitialDir,
                                         const QString &Title, bool AllowMultiSelect) = 0;        // 8
    virtual void FileProperties(const QString &FileName) = 0;                                     // 9
    // The by-reference arguments are never changed.
    virtual QString SaveFile(qint32 hWnd, QString &FileType, QString &InitialDir, QString &Title, qint32 &Style,
                             QString &DefaultFileName) = 0;                                       // 10
    virtual OleColor ChooseColor(qint32 hWnd, OleColor DefaultColor) = 0;                         // 11
    virtual QString BrowseForFolder(qint32 hWnd, QString &Title) = 0;                             // 12

protected:
    ~_CommonDialog() = default;
};

} // namespace brantel
