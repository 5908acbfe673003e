#include "gdal.h"

#include <mutex>

namespace thumbnail::dgn {

namespace {

const Gdal *load()
{
    const Gdal *api = dynamic::load<Gdal>(SKETRA_GDAL_LIBRARY);
    if (api)
        api->RegisterOGRDGN();
    return api;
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
