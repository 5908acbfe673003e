// SPDX-License-Identifier: MIT
#pragma once
// Escaping texts for HTML pages and URL queries.

#include <QString>

namespace brantel {

// Every character of the HTML table replaced by its entity; a CR directly
// followed by a LF gives one "<br>". Other characters stay as they are.
QString textToHtml(const QString &text);

// Escaped for a URL query: "%", "+", " ", "/", "?", "#", "&" in that order,
// the percent sign first so that later escapes are not escaped again.
QString sqlToUrl(const QString &text);

} // namespace brantel
