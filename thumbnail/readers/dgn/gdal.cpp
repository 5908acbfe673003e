// SPDX-License-Identifier: MIT
#include "gdal.h"

namespace thumbnail::dgn {

namespace {

// The table is loaded and its driver registered once, on first use; a failed load is remembered
// too.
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
    static const Gdal *const api = load();
    return api;
}

} // namespace thumbnail::dgn
