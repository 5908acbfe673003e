// SPDX-License-Identifier: MIT
#include "vipsruntime.h"

namespace thumbnail::converter {

namespace {

// Loads libvips at run time, configures it once and hands out its function table, or nullptr when
// the library is absent, of another release or fails to start. Callers go through vips(), so they
// get the table only after the caches are off and the blocks are set.
void dropMessage(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}

bool start(const Vips &v)
{
    // What VIPS_INIT checks: the library is the release the headers describe.
    if (v.vips_version(0) != VIPS_MAJOR_VERSION || v.vips_version(1) != VIPS_MINOR_VERSION
        || v.vips_init("thumbnail") != 0) {
        // The version tests come first, so vips_init is not called on a library whose release
        // differs from the headers.
        v.vips_error_clear();
        return false;
    }
    v.vips_cache_set_max(0);
    v.vips_cache_set_max_mem(0);
    v.vips_cache_set_max_files(0);
    v.vips_block_untrusted_set(TRUE);
    // A block covers the named class and everything below it, so all loaders are shut first and
    // those in vipsLoaders reopened after; in the other order this would shut them again.
    v.vips_operation_block_set("VipsForeignLoad", TRUE);
    v.vips_operation_block_set("VipsForeignSave", TRUE);
    for (const VipsLoader &l : vipsLoaders)
        v.vips_operation_block_set(l.loader, FALSE);
    // Critical and error messages are not in the mask, so they still reach GLib's default
    // handling.
    v.g_log_set_handler("VIPS",
                        GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG),
                        dropMessage, nullptr);
    return true;
}

const Vips *load()
{
    const Vips *api = dynamic::load<Vips>(SKETRA_VIPS_LIBRARY);
    return api && start(*api) ? api : nullptr;
}

} // namespace

const Vips *vips()
{
    // A failure is remembered as well: after a nullptr, later calls do not try to load again.
    static const Vips *const api = load();
    return api;
}

} // namespace thumbnail::converter
