// SPDX-License-Identifier: MIT
#pragma once
// The catalogue columns of a page: one connection per page, one lookup by
// full path per item, through the program's catalogue.

#include "main/app/appstate.h"
#include "main/browser/pageservices.h"

namespace sketra {

// Opens the page's connection with ConnectionString; each lookup's
// statement is noted in LastSql.
CatalogueOpener catalogueOpener(AppState &state);

} // namespace sketra
