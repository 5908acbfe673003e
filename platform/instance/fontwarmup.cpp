// SPDX-License-Identifier: MIT
#include "fontwarmup.h"

#include "platform/dynamic/functiontable.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace instance {

namespace {

// Qt's own library (its font database is built on it), already in the
// process: opening it again only finds it.
#define FONTCONFIG_FUNCTIONS(X) X(FcInit)
SKETRA_FUNCTION_TABLE(Fontconfig, FONTCONFIG_FUNCTIONS)

} // namespace

FontWarmup::FontWarmup()
{
    const Fontconfig *fontconfig = dynamic::load<Fontconfig>("libfontconfig.so.1");
    if (!fontconfig)
        return;
    try {
        // FcInit keeps the first configuration made; a reading Qt starts
        // meanwhile is not held up by this one, it only does the same work.
        m_thread = std::thread([fontconfig] { fontconfig->FcInit(); });
    } catch (const std::system_error &) {
        // No thread to be had: Qt reads the configuration itself, as always.
    }
}

FontWarmup::~FontWarmup()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace instance
