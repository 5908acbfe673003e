// SPDX-License-Identifier: MIT
#pragma once
// A library loaded the first time it is needed rather than linked: the
// functions a caller uses are listed once, by their names in the library's
// own header, and become a table of pointers of the declared types.
//
//   #define CUPS_FUNCTIONS(X) X(cupsGetDests2) X(cupsFreeDests)
//   SKETRA_FUNCTION_TABLE(Cups, CUPS_FUNCTIONS)
//   const Cups *cups = dynamic::load<Cups>("libcups.so.2");
//   cups->cupsFreeDests(...);
//
// The library is opened by the name it gives itself (cmake/SketraSoname.cmake)
// and never unloaded: such libraries keep types, threads and caches for the
// life of the process.

#include <dlfcn.h>

#define SKETRA_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
#define SKETRA_FUNCTION_LOOK_UP(name) &&dynamic::find(library, #name, name)

// A struct `Table` with a pointer member per function of FUNCTIONS.
#define SKETRA_FUNCTION_TABLE(Table, FUNCTIONS)                                                                      \
    struct Table {                                                                                                     \
        FUNCTIONS(SKETRA_FUNCTION_POINTER)                                                                             \
        bool lookUp(void *library) { return true FUNCTIONS(SKETRA_FUNCTION_LOOK_UP); }                                 \
    };

namespace dynamic {

template <class F>
bool find(void *library, const char *name, F &function)
{
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

// The table of the library `soname`; nullptr when the library or one of
// the functions is not there. Call it once per process (its table is one).
template <class Table>
const Table *load(const char *soname)
{
    void *library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static Table table;
    return table.lookUp(library) ? &table : nullptr;
}

} // namespace dynamic
