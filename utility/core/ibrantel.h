// SPDX-License-Identifier: MIT
#pragma once
// `_Brantel`: the root through which a caller reaches every service object.
// Each property creates its object on first read and hands out the same one
// afterwards.

#include "icommondialog.h"
#include "ifile.h"
#include "ilog.h"
#include "imath.h"
#include "iqxstring.h"
#include "iregistry.h"
#include "isystem.h"
#include "iwindow.h"
#include "utility/extras/icalendar.h"
#include "utility/extras/icontrol.h"
#include "utility/extras/idb.h"
#include "utility/extras/iiis.h"
#include "utility/extras/iime.h"
#include "utility/extras/imd5.h"
#include "utility/extras/imultimedia.h"
#include "utility/extras/inetwork.h"
#include "utility/extras/iprinter.h"

namespace brantel {

class _Brantel : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{79c03f06-bf78-44a7-a45b-4093c3d04092}");
    static constexpr const char *interfaceName = "_Brantel";
    static const com::InterfaceInfo &typeInfo();

    virtual ComPtr<_Calendar> Calendar() = 0;         // 7
    virtual ComPtr<_CommonDialog> CommonDialog() = 0; // 8
    virtual ComPtr<_Control> Control() = 0;           // 9
    virtual ComPtr<_DB> DB() = 0;                     // 10
    virtual ComPtr<_File> File() = 0;                 // 11
    virtual ComPtr<_IIS> IIS() = 0;                   // 12
    virtual ComPtr<_IME> IME() = 0;                   // 13
    virtual ComPtr<_Log> Log() = 0;                   // 14
    virtual ComPtr<_Math> Math() = 0;                 // 15
    virtual ComPtr<_MD5> MD5() = 0;                   // 16
    virtual ComPtr<_Multimedia> Multimedia() = 0;     // 17
    virtual ComPtr<_Network> Network() = 0;           // 18
    virtual ComPtr<_Printer> Printer() = 0;           // 19
    virtual ComPtr<_Registry> Registry() = 0;         // 20
    virtual ComPtr<_System> System() = 0;             // 21
    virtual ComPtr<_Window> Window() = 0;             // 22
    virtual ComPtr<_qxString> qxString() = 0;         // 23

protected:
    ~_Brantel() = default;
};

// Class identifier of the root; the main program creates it by this alone.
inline constexpr com::Guid CLSID_Brantel = com::guid("{ff47ff9f-b996-40df-8eae-4b2e0a4cde65}");

} // namespace brantel
