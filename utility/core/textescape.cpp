// SPDX-License-Identifier: MIT
#include "textescape.h"

#include <array>

namespace brantel {

namespace {

struct Entity {
    char16_t character;
    const char *replacement;
};

// The small accented letters take the entities of the capitals, and the
// prime U+2032 "&acute;": pages made with them have always looked this way.
// clang-format off
constexpr std::array<Entity, 33> kEntities{{
    {u'\r',     "<br>"},      {u'\n',     "<br>"},
    {u'\u00D7', "&#215;"},    {u'\u00F7', "&#247;"},
    {u'\u00E1', "&Aacute;"},  {u'\u2032', "&acute;"},
    {u'\u00E0', "&Agrave;"},  {u'&',      "&amp;"},
    {u'|',      "&brvbar;"},  {u'\uFFE0', "&cent;"},
    {u'\u00A4', "&curren;"},  {u'\u00B0', "&deg;"},
    {u'\u00E9', "&Eacute;"},  {u'\u00EA', "&Ecirc;"},
    {u'\u00E8', "&Egrave;"},  {u'>',      "&gt;"},
    {u'\u00EC', "&Igrave;"},  {u'\u02C9', "&macr;"},
    {u'\u03BC', "&micro;"},   {u'\u00B7', "&middot;"},
    {u' ',      "&nbsp;"},    {u'\u00F3', "&Oacute;"},
    {u'\u00F2', "&Ograve;"},  {u'\u00B1', "&plusmn;"},
    {u'\uFFE1', "&pound;"},   {u'"',      "&quot;"},
    {u'\u00A7', "&sect;"},    {u'\u00FA', "&Uacute;"},
    {u'\u00A8', "&uml;"},     {u'\u00FC', "&Uuml;"},
    {u'\uFFE5', "&yen;"},     {u'<',      "&lt;"},
    {u'\u00ED', "&Iacute;"},
}};

// Applied one after the other, in this order.
constexpr std::array<std::pair<const char *, const char *>, 7> kUrlEscapes{{
    {"%", "%25"}, {"+", "%2B"}, {" ", "+"}, {"/", "%2F"}, {"?", "%3F"}, {"#", "%23"}, {"&", "%26"},
}};
// clang-format on

const char *entityOf(char16_t c)
{
    for (const Entity &e : kEntities)
        if (e.character == c)
            return e.replacement;
    return nullptr;
}

} // namespace

QString textToHtml(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i; // the pair is one line break
        if (const char *r = entityOf(c))
            out += QLatin1String(r);
        else
            out += QChar(c);
    }
    return out;
}

QString sqlToUrl(const QString &text)
{
    QString out = text;
    for (const auto &[from, to] : kUrlEscapes)
        out.replace(QLatin1String(from), QLatin1String(to), Qt::CaseInsensitive);
    return out;
}

} // namespace brantel
