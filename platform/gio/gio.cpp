// SPDX-License-Identifier: MIT
#include "gio.h"

namespace gio {

const Gio *api()
{
    static const Gio *const loaded = dynamic::load<Gio>(SKETRA_GIO_LIBRARY);
    return loaded;
}

} // namespace gio
