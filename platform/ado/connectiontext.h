// SPDX-License-Identifier: MIT
#pragma once
// Connection texts: "key=value" pairs separated by ";", as data access
// libraries write them. A value that holds a ";", a quote or surrounding
// blanks is quoted: in double (or single) quotes with the quote doubled
// inside, or in ODBC's braces with "}" doubled inside.

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace ado {

struct Attribute {
    QString key;
    QString value;
};
using Attributes = std::vector<Attribute>;

// The pairs of a connection text, in order, values unquoted. Keys keep their
// spelling; empty pieces are skipped.
Attributes parseConnectionText(const QString &text);

// The value of the first pair whose key matches without regard to case.
std::optional<QString> attributeValue(const Attributes &attributes, QStringView key);

// A value as it may stand in a connection text: in double quotes, an inner
// double quote doubled.
QString quoted(const QString &value);
// A value in ODBC's braces, an inner "}" doubled.
QString braced(const QString &value);

// The pairs written back as a connection text, each value quoted where it
// needs to be.
QString connectionText(const Attributes &attributes);

// True for the keys that carry a password.
bool isSecretKey(QStringView key);

// The text without its password pairs.
QString withoutSecrets(const QString &text);

// What the ODBC driver manager is given for a connection text: a text for the
// SQL Server provider becomes the FreeTDS driver's attributes; a text without
// a provider, or for the ODBC provider, is handed on, braces only around
// values that need them (some drivers read no braces). nullopt when
// the provider is one this library does not have.
std::optional<QString> odbcConnectionText(const QString &text);

} // namespace ado
