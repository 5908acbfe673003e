// SPDX-License-Identifier: MIT
// The entry points of libadodb.so.

#include "adolib.h"

#include "platform/com/server.h"

SKETRA_COM_SERVER(ado::typeLib)
