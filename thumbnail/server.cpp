// SPDX-License-Identifier: MIT
// The entry points of libthumbnail.so.

#include "thumbnail/thumbnaillib.h"

#include "platform/com/server.h"

SKETRA_COM_SERVER(thumbnail::typeLib)
