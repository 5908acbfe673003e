// SPDX-License-Identifier: MIT
#pragma once

#include "ibrantel.h"

#include <tuple>

namespace brantel {

// Root object through which callers reach the seventeen services, each made when its property is
// first read and then kept. The methods hand out interface pointers, so the service classes are
// named in the source file alone. When the object is destroyed its slots release their references,
// while a service that a caller still holds lives on.
class Brantel final : public com::Dispatch<_Brantel> {
public:
    // Read by coclass when it describes this class for the type library.
    static constexpr com::Guid clsid = CLSID_Brantel;

    ComPtr<_Calendar> Calendar() override;
    ComPtr<_CommonDialog> CommonDialog() override;
    ComPtr<_Control> Control() override;
    ComPtr<_DB> DB() override;
    ComPtr<_File> File() override;
    ComPtr<_IIS> IIS() override;
    ComPtr<_IME> IME() override;
    ComPtr<_Log> Log() override;
    ComPtr<_Math> Math() override;
    ComPtr<_MD5> MD5() override;
    ComPtr<_Multimedia> Multimedia() override;
    ComPtr<_Network> Network() override;
    ComPtr<_Printer> Printer() override;
    ComPtr<_Registry> Registry() override;
    ComPtr<_System> System() override;
    ComPtr<_Window> Window() override;
    ComPtr<_qxString> qxString() override;

private:
    // One slot per service, empty until first read.
    std::tuple<ComPtr<_Calendar>, ComPtr<_CommonDialog>, ComPtr<_Control>, ComPtr<_DB>, ComPtr<_File>,
               ComPtr<_IIS>, ComPtr<_IME>, ComPtr<_Log>, ComPtr<_Math>, ComPtr<_MD5>, ComPtr<_Multimedia>,
               ComPtr<_Network>, ComPtr<_Printer>, ComPtr<_Registry>, ComPtr<_System>, ComPtr<_Window>,
               ComPtr<_qxString>>
        m_services;
};

} // namespace brantel
