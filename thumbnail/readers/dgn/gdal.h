// SPDX-License-Identifier: MIT
#pragma once
// GDAL, loaded the first time a DGN drawing is read rather than with the
// control: the library and the hundred others it links take tens of
// megabytes and a good part of a second to load, which a folder without
// DGN drawings never needs. Only the functions below are looked up, by the
// library's own declarations.
//
// The DGN driver is the only one registered: nothing else of GDAL is ever
// loaded or asked.

#include "platform/dynamic/functiontable.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>

// Declared by GDAL's C++ driver header, which the rest of it does not need.
extern "C" void RegisterOGRDGN();

namespace thumbnail::dgn {

// The functions the DGN reader calls, each by its GDAL name.
#define SKETRA_GDAL_FUNCTIONS(X)                                                                                     \
    X(RegisterOGRDGN)                                                                                                  \
    X(CPLPushErrorHandlerEx)                                                                                           \
    X(CPLPopErrorHandler)                                                                                              \
    X(CPLGetErrorHandlerUserData)                                                                                      \
    X(GDALOpenEx)                                                                                                      \
    X(GDALClose)                                                                                                       \
    X(GDALDatasetGetLayerCount)                                                                                        \
    X(GDALDatasetGetLayer)                                                                                             \
    X(OGR_L_ResetReading)                                                                                              \
    X(OGR_L_GetNextFeature)                                                                                            \
    X(OGR_F_Destroy)                                                                                                   \
    X(OGR_F_GetGeometryRef)                                                                                            \
    X(OGR_F_GetStyleString)                                                                                            \
    X(OGR_G_GetGeometryType)                                                                                           \
    X(OGR_GT_Flatten)                                                                                                  \
    X(OGR_G_GetGeometryCount)                                                                                          \
    X(OGR_G_GetGeometryRef)                                                                                            \
    X(OGR_G_HasCurveGeometry)                                                                                          \
    X(OGR_G_GetLinearGeometry)                                                                                         \
    X(OGR_G_DestroyGeometry)                                                                                           \
    X(OGR_G_IsEmpty)                                                                                                   \
    X(OGR_G_GetPointCount)                                                                                             \
    X(OGR_G_GetX)                                                                                                      \
    X(OGR_G_GetY)

SKETRA_FUNCTION_TABLE(Gdal, SKETRA_GDAL_FUNCTIONS)

// GDAL with its DGN driver registered; nullptr when the library (or one of
// the functions) is not there, and DGN drawings then get their icon.
const Gdal *gdal();

} // namespace thumbnail::dgn
