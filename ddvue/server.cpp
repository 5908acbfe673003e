// SPDX-License-Identifier: MIT
// The entry points of libddvue.so.

#include "ddvue/ddvuelib.h"

#include "platform/com/server.h"

SKETRA_COM_SERVER(ddvue::typeLib)
