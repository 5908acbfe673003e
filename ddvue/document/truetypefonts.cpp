// SPDX-License-Identifier: MIT
#include "truetypefonts.h"

#include "textmetrics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace ddvue::truetype {

namespace {

// Fonts a drawing names that are seldom installed here, each with the font
// of the same advances installed in its place and the capital height of
// the named font (in ems), which sets its em per text height.
struct StandIn {
    const char *family;
    const char *installed;
    // Its inverse becomes the em per text height: for Arial 2048 / 1467, about 1.396.
    double capitals;
};
// clang-format off
constexpr StandIn standIns[] = {
    // named                installed in its place    its capitals (of 2048)
    {"Arial",              "Liberation Sans",         1467.0 / 2048},
    {"Arial Narrow",       "Liberation Sans Narrow",  1467.0 / 2048},
    {"Times New Roman",    "Liberation Serif",        1356.0 / 2048},
    {"Courier New",        "Liberation Mono",         1170.0 / 2048},
};
// clang-format on

// Families looked for in one process, found or not.
constexpr std::size_t mostFamilies = 256;

// A font's capitals when it says nothing of them, in ems.
constexpr double usualCapitals = 0.7;
// What a font lacks is drawn from the CJK font: a CJK character an em wide.
constexpr double missingCjk = 1.0, missingOther = 0.6;

// Both the cache key in find and the test of fontconfig's answer in installed use this form, so
// "Times New Roman" and "timesnewroman" are one family.
QString keyOf(QStringView family)
{
    QString key;
    key.reserve(family.size());
    for (QChar c : family)
        if (!c.isSpace())
            key += c.toCaseFolded();
    return key;
}

// One face of a font file, measured in ems.
class Face {
public:
    Face() = default;
    // The destructor releases m_face, so a copy would release it twice.
    Face(const Face &) = delete;
    Face &operator=(const Face &) = delete;
    ~Face()
    {
        if (m_face)
            FT_Done_Face(m_face);
    }

    bool open(FT_Library library, const QByteArray &path, int index)
    {
        if (FT_New_Face(library, path.constData(), index, &m_face) != 0) {
            m_face = nullptr;
            return false;
        }
        // A bitmap font has no outline units to measure in, and the division below needs a
        // non-zero em. The opened face stays in m_face for the destructor to release.
        if (!FT_IS_SCALABLE(m_face) || m_face->units_per_EM == 0)
            return false;
        m_perUnit = 1.0 / m_face->units_per_EM;
        // Measured now, while the caller holds the registry's lock and no other thread can reach
        // the font. The table is not written afterwards, which lets ascii() read it without a
        // lock.
        for (char32_t c = 32; c < 127; ++c) {
            const auto [a, b] = measure(c);
            m_ascii[c - 32] = {a, b};
        }
        return true;
    }

    // The capital height in ems: as the font's table says, else the height
    // of its H.
    double capitals()
    {
        // sCapHeight exists from version 2 of the OS/2 table on; an older table has no such field.
        const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
        if (os2 && os2->version >= 2 && os2->sCapHeight > 0)
            return os2->sCapHeight * m_perUnit;
        const FT_UInt glyph = FT_Get_Char_Index(m_face, 'H');
        if (glyph != 0 && FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE) == 0 && m_face->glyph->metrics.horiBearingY > 0)
            return double(m_face->glyph->metrics.horiBearingY) * m_perUnit;
        return usualCapitals;
    }

    // Advance and right side bearing; printable ASCII without a lock, the
    // rest under the registry's.
    std::pair<double, double> ascii(char32_t c) const { return m_ascii[c - 32]; }
    std::pair<double, double> other(char32_t c)
    {
        // The caller holds the registry's lock: a miss adds to m_others and loads into the face's
        // one glyph slot, which threads would otherwise change under each other.
        const auto found = m_others.find(c);
        if (found != m_others.end())
            return found->second;
        return m_others[c] = measure(c);
    }

private:
    std::pair<double, double> measure(char32_t c)
    {
        const FT_UInt glyph = FT_Get_Char_Index(m_face, c);
        if (glyph == 0 || FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE) != 0)
            return {inCjkCell(c) ? missingCjk : missingOther, 0.0};
        const FT_Glyph_Metrics &m = m_face->glyph->metrics;
        // With 1000 units per em, an advance of 600, a left bearing of 50 and ink 500 wide give an
        // advance of 0.6 and a bearing of 0.05. Ink that reaches past the advance gives a negative
        // bearing.
        const double advance = double(m.horiAdvance) * m_perUnit;
        // A glyph without ink (a space) leaves no room after it.
        const double bearing = m.width > 0 ? double(m.horiAdvance - m.horiBearingX - m.width) * m_perUnit : 0.0;
        return {advance, bearing};
    }

    FT_Face m_face = nullptr;
    double m_perUnit = 0;
    std::array<std::pair<double, double>, 95> m_ascii{};
    std::unordered_map<char32_t, std::pair<double, double>> m_others;
};

struct Font {
    FontFile file;
    Face regular, bold;
    bool hasBold = false;
};

// The process's one table of fonts. m_mutex guards the maps, the fontconfig lookups and the
// loading of glyphs. Fonts are added but not removed, so fontOf reads m_fonts without the lock,
// going by m_count alone.
class Registry {
public:
    static Registry &instance()
    {
        static Registry registry;
        return registry;
    }

    FontId find(QStringView family)
    {
        const QString key = keyOf(family);
        if (key.isEmpty())
            return 0;
        const std::lock_guard lock(m_mutex);
        const auto known = m_byFamily.find(key);
        if (known != m_byFamily.end())
            return known->second;
        // A file that names endless families is not looked up endlessly.
        if (m_byFamily.size() >= mostFamilies)
            return 0;
        FontId id = 0;
        if (std::optional<FontFile> file = installed(family)) {
            id = add(*file, std::nullopt);
        } else {
            for (const StandIn &s : standIns)
                if (keyOf(QString::fromLatin1(s.family)) == key)
                    if (std::optional<FontFile> stand = installed(QString::fromLatin1(s.installed))) {
                        id = add(*stand, 1 / s.capitals);
                        break;
                    }
        }
        m_byFamily.emplace(key, id);
        return id;
    }

    FontId adopt(const FontFile &file)
    {
        // The negated comparison turns away NaN as well as zero and negative values.
        if (file.path.isEmpty() || !(file.emPerHeight > 0))
            return 0;
        const std::lock_guard lock(m_mutex);
        return add(file, file.emPerHeight);
    }

    Font *fontOf(FontId id)
    {
        // The acquire load pairs with the release store in add: a thread that sees the new count
        // also sees the finished font in its slot.
        return id >= 1 && id <= m_count.load(std::memory_order_acquire) ? m_fonts[id - 1].get() : nullptr;
    }

    std::pair<double, double> measure(FontId id, char32_t c, bool bold)
    {
        Font *font = fontOf(id);
        if (!font)
            return {missingOther, 0.0};
        Face &face = bold && font->hasBold ? font->bold : font->regular;
        if (c >= 32 && c < 127)
            return face.ascii(c);
        const std::lock_guard lock(m_mutex);
        return face.other(c);
    }

private:
    Registry()
    {
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
    }

    // The font fontconfig finds for the family, when it is that family
    // (fontconfig answers every question with some font).
    std::optional<FontFile> installed(QStringView family)
    {
        const QString key = keyOf(family);
        const QByteArray name = family.toUtf8();
        if (!m_fontconfig) {
            if (!FcInit())
                return std::nullopt;
            m_fontconfig = true;
        }
        const auto match = [&](bool bold) -> std::optional<std::pair<QByteArray, int>> {
            FcPattern *pattern = FcPatternCreate();
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
            FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
            // FcFontMatch expects a pattern that has been through both substitutions, the
            // configuration's and then the defaults.
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern *found = FcFontMatch(nullptr, pattern, &result);
            FcPatternDestroy(pattern);
            if (!found)
                return std::nullopt;
            std::optional<std::pair<QByteArray, int>> out;
            bool same = false;
            FcChar8 *name = nullptr;
            // A font can carry several family names, such as one per language; a match on any of
            // them counts.
            for (int i = 0; !same && FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i)
                same = keyOf(QString::fromUtf8(reinterpret_cast<const char *>(name))) == key;
            FcChar8 *path = nullptr;
            int index = 0, weight = 0;
            FcBool scalable = FcFalse;
            if (same && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch
                && FcPatternGetBool(found, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
                FcPatternGetInteger(found, FC_INDEX, 0, &index);
                FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
                // For a family without bold, fontconfig can answer with another weight; one
                // lighter than demibold is not taken as the bold face.
                if (!bold || weight >= FC_WEIGHT_DEMIBOLD) {
                    // The path points into the found pattern, so it is copied before
                    // FcPatternDestroy below frees it.
                    out.emplace(QByteArray(reinterpret_cast<const char *>(path)), index);
                    if (!bold && FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch)
                        m_lastFamily = QString::fromUtf8(reinterpret_cast<const char *>(name));
                }
            }
            FcPatternDestroy(found);
            return out;
        };
        const auto regular = match(false);
        if (!regular)
            return std::nullopt;
        FontFile file;
        file.family = m_lastFamily;
        std::tie(file.path, file.index) = *regular;
        // A family whose one face is heavy gives the same file and index for both questions; it
        // then counts as having no separate bold.
        if (const auto bold = match(true); bold && *bold != *regular)
            std::tie(file.boldPath, file.boldIndex) = *bold;
        return file;
    }

    // `emPerHeight`: by the capitals of the font the drawing names; none
    // for the font's own.
    FontId add(FontFile file, std::optional<double> emPerHeight)
    {
        // find and adopt hold m_mutex when they call this, so no other thread writes the count and
        // a relaxed load is enough.
        const int count = m_count.load(std::memory_order_relaxed);
        if (!m_library || count >= mostFonts)
            return 0;
        auto font = std::make_unique<Font>();
        if (!font->regular.open(m_library, file.path, file.index))
            return 0;
        // A bold file that does not open does not fail the font; its path is cleared so that the
        // file record and hasBold agree.
        font->hasBold = !file.boldPath.isEmpty() && font->bold.open(m_library, file.boldPath, file.boldIndex);
        if (!font->hasBold)
            file.boldPath.clear();
        file.emPerHeight = emPerHeight && *emPerHeight > 0 ? *emPerHeight : 1 / font->regular.capitals();
        // The scale is part of the key, so those two are separate fonts with separate ids though
        // they share one file. The key copies the path before the move below takes it away.
        const auto key = std::make_tuple(file.path, file.index, file.emPerHeight);
        const auto known = m_byFile.find(key);
        if (known != m_byFile.end())
            return known->second;
        font->file = std::move(file);
        // The slot is filled before the count is raised; the other way round, fontOf could hand
        // out an empty slot.
        m_fonts[std::size_t(count)] = std::move(font);
        const FontId id = FontId(count + 1);
        m_byFile.emplace(key, id);
        m_count.store(count + 1, std::memory_order_release);
        return id;
    }

    std::mutex m_mutex;
    FT_Library m_library = nullptr;
    bool m_fontconfig = false;
    // Set by the regular match inside installed and read soon after it, under the same lock.
    QString m_lastFamily;
    std::array<std::unique_ptr<Font>, mostFonts> m_fonts;
    std::atomic<int> m_count = 0;
    std::unordered_map<QString, FontId> m_byFamily;
    std::map<std::tuple<QByteArray, int, double>, FontId> m_byFile;
};

} // namespace

FontId find(QStringView family) { return Registry::instance().find(family); }

FontId adopt(const FontFile &font) { return Registry::instance().adopt(font); }

const FontFile *fileOf(FontId id)
{
    // The pointer stays good as the table grows: each font has its own heap block, and none is
    // removed.
    const Font *font = Registry::instance().fontOf(id);
    return font ? &font->file : nullptr;
}

double advance(FontId id, char32_t c, bool bold) { return Registry::instance().measure(id, c, bold).first; }

double bearingAfter(FontId id, char32_t c, bool bold) { return Registry::instance().measure(id, c, bold).second; }

} // namespace ddvue::truetype
