// SPDX-License-Identifier: MIT
#pragma once
// The status a COM call failed with, or S_OK when it did not throw.

#include "platform/com/error.h"

namespace sketra::test {

com::HRESULT statusOf(const auto &call)
{
    try {
        call();
    } catch (const com::Error &e) {
        return e.status;
    }
    return com::S_OK;
}

} // namespace sketra::test
