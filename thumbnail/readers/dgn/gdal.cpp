#include "gdal.h"

#include <dlfcn.h>

#include <mutex>

namespace thumbnail::dgn {

namespace {

const Gdal *load()
{
    // Never unloaded: GDAL keeps its drivers and caches for the process.
    void *library = ::dlopen(SKETRA_GDAL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static Gdal api;
#define SKETRA_GDAL_LOOK_UP(name)                                                                                    \
    api.name = reinterpret_cast<decltype(api.name)>(::dlsym(library, #name));                                        \
    if (!api.name)                                                                                                     \
        return nullptr;
    SKETRA_GDAL_FUNCTIONS(SKETRA_GDAL_LOOK_UP)
#undef SKETRA_GDAL_LOOK_UP
    api.RegisterOGRDGN();
    return &api;
}

} // namespace

const Gdal *gdal()
{
    static std::once_flag once;
    static const Gdal *api = nullptr;
    std::call_once(once, [] { api = load(); });
    return api;
}

} // namespace thumbnail::dgn
