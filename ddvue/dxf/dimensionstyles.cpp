// SPDX-License-Identifier: MIT
#include "dimensionstyles.h"

namespace ddvue::dxf {

namespace {

// Translates the header's dimension variables to DIMSTYLE group codes by searching a fixed table,
// so that header values and style records can be read by the same codes.
struct Variable {
    const char *name;
    int code;
};
// clang-format off
constexpr Variable variables[] = {
    {"$DIMPOST", 3},     {"$DIMBLK", 5},      {"$DIMBLK1", 6},     {"$DIMBLK2", 7},
    {"$DIMSCALE", 40},   {"$DIMASZ", 41},     {"$DIMEXO", 42},     {"$DIMEXE", 44},
    {"$DIMRND", 45},     {"$DIMDLE", 46},     {"$DIMTIH", 73},     {"$DIMTOH", 74},
    {"$DIMSE1", 75},     {"$DIMSE2", 76},     {"$DIMTAD", 77},     {"$DIMZIN", 78},
    {"$DIMAZIN", 79},    {"$DIMTXT", 140},    {"$DIMCEN", 141},    {"$DIMTSZ", 142},
    {"$DIMLFAC", 144},   {"$DIMTVP", 145},    {"$DIMGAP", 147},    {"$DIMTOFL", 172},
    {"$DIMSAH", 173},    {"$DIMTIX", 174},    {"$DIMCLRD", 176},   {"$DIMCLRE", 177},
    {"$DIMCLRT", 178},   {"$DIMADEC", 179},   {"$DIMDEC", 271},    {"$DIMDSEP", 278},
    {"$DIMSD1", 281},    {"$DIMSD2", 282},    {"$DIMTXSTY", dimensionTextStyleName},
};
// clang-format on

} // namespace

int dimensionVariableCode(const QByteArray &variable)
{
    // The table's names are upper case, so " $dimasz" is trimmed and raised before it matches and
    // gives 41.
    const QByteArray name = variable.trimmed().toUpper();
    for (const Variable &v : variables)
        if (name == v.name)
            return v.code;
    // No entry has code 0, so callers can take it as "not a dimension variable".
    return 0;
}

} // namespace ddvue::dxf
