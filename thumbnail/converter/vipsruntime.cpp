#include "vipsruntime.h"

#include <vips/vips.h>

#include <mutex>

namespace thumbnail::converter {

namespace {

void dropMessage(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}

bool start()
{
    if (VIPS_INIT("thumbnail") != 0) {
        vips_error_clear();
        return false;
    }
    vips_cache_set_max(0);
    vips_cache_set_max_mem(0);
    vips_cache_set_max_files(0);
    vips_block_untrusted_set(TRUE);
    vips_operation_block_set("VipsForeignLoad", TRUE);
    vips_operation_block_set("VipsForeignSave", TRUE);
    for (const VipsLoader &l : vipsLoaders)
        vips_operation_block_set(l.loader, FALSE);
    g_log_set_handler("VIPS", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO
                                             | G_LOG_LEVEL_DEBUG),
                      dropMessage, nullptr);
    return true;
}

} // namespace

bool ensureVipsStarted()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = start(); });
    return started;
}

} // namespace thumbnail::converter
