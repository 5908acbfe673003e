// SPDX-License-Identifier: MIT
#include "lasterror.h"

namespace thumbnail {

LastError &LastError::processWide()
{
    static LastError shared;
    return shared;
}

} // namespace thumbnail
