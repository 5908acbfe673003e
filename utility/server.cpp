// The entry points of libbrantel.so.

#include "utility/brantellib.h"

#include "platform/com/server.h"

SKETRA_COM_SERVER(brantel::typeLib)
