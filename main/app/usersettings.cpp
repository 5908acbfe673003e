// SPDX-License-Identifier: MIT
#include "main/app/usersettings.h"

#include "platform/com/error.h"
#include "platform/filenames/filenames.h"

#include <QLocale>

#include <cmath>
#include <iterator>
#include <optional>
#include <type_traits>
#include <variant>

#include <sys/stat.h>

namespace sketra {

namespace {

// How a stored text is repaired when it is read. Every repair gives the
// value's own text ("80", not "80.0"), which is what the program then uses.
enum class Repair {
    StartMode,      // OpenMode: handled with the start folder
    StartFolder,    // LastFolder/OpenFolder: read only when OpenMode chooses it; must exist
    EmptyBecomes,   // empty: the fallback; anything else stays
    Choice,         // empty or no whole number: the fallback; any whole number stays
    UpperBound,     // empty or not numeric: the fallback; numeric above `high`: `high`
    Range,          // empty, not numeric or outside [low, high] once rounded: the fallback
    OneUnlessZero,  // "1" unless exactly "0"
    ZeroUnlessOne,  // "0" unless exactly "1"
    ExistingFile,   // a name of no existing file: emptied, and the empty text stored
};

using Field = std::variant<QString UserSettings::*, qint32 UserSettings::*, bool UserSettings::*,
                           StartFolderMode UserSettings::*, FileFilter UserSettings::*>;

struct Row {
    Setting setting;
    const char *key;
    Field field;
    const char16_t *firstRun;  // under the program folder when `inAppFolder`
    Repair repair;
    const char16_t *fallback = u"";
    int low = 0;
    int high = 0;
    bool inAppFolder = false;
};

constexpr char16_t FilterList[] =
    u"*.dwg;*.dxf;*.sld;*.iff;*.lbm;*.gif;*.png;*.img;*.cut;*.jpg;*.mac;*.msp;*.art;*.pic;*.hrz;*.ras;*.tga;"
    u"*.tif;*.bmp;*.cur;*.dib;*.emf;*.ico;*.rle;*.wmf;*.wpg;*.pcx;*.jpeg;*.tiff";

using U = UserSettings;
// clang-format off
constexpr Row Rows[] = {
    // setting               key            field             first run          repair                   fallback         low  high  in AppFolder
    {Setting::OpenMode,    "OpenMode",    &U::OpenMode,    u"1",              Repair::StartMode},
    {Setting::LastFolder,  "LastFolder",  &U::LastFolder,  u"",               Repair::StartFolder},
    {Setting::OpenFolder,  "OpenFolder",  &U::OpenFolder,  u"",               Repair::StartFolder},
    {Setting::FilterMode,  "FilterMode",  &U::FilterMode,  u"0",              Repair::Choice,          u"1"},
    {Setting::FilterFile,  "FilterFile",  &U::FilterFile,  FilterList,        Repair::EmptyBecomes,    FilterList},
    {Setting::PreWidth,    "PreWidth",    &U::PreWidth,    u"3400",           Repair::UpperBound,      u"3400",         0,   6000},
    {Setting::ThumbFolder, "ThumbFolder", &U::ThumbFolder, u"ImageThumb/",    Repair::EmptyBecomes,    u"ImageThumb/",  0,   0,    true},
    {Setting::ThumbWidth,  "ThumbWidth",  &U::ThumbWidth,  u"80",             Repair::Range,           u"80",           40,  130},
    {Setting::ThumbBack,   "ThumbBack",   &U::ThumbBack,   u"1",              Repair::OneUnlessZero},
    {Setting::ThumbChange, "ThumbChange", &U::ThumbChange, u"0",              Repair::ZeroUnlessOne},
    {Setting::PageSize,    "PageSize",    &U::PageSize,    u"100",            Repair::Range,           u"100",          25,  300},
    {Setting::DwgProc,     "DwgProc",     &U::DwgProc,     u"",               Repair::ExistingFile},
    {Setting::Toolbar,     "Toolbar",     &U::Toolbar,     u"1",              Repair::OneUnlessZero},
    {Setting::Statusbar,   "Statusbar",   &U::Statusbar,   u"1",              Repair::OneUnlessZero},
    {Setting::PreWindow,   "PreWindow",   &U::PreWindow,   u"1",              Repair::OneUnlessZero},
};
// clang-format on

constexpr bool rowsInSettingOrder()
{
    for (int i = 0; i < int(std::size(Rows)); ++i) {
        if (int(Rows[i].setting) != i)
            return false;
    }
    return std::size(Rows) == int(Setting::PreWindow) + 1;
}
static_assert(rowsInSettingOrder(), "one row per setting, in the order of Setting");

const Row &rowOf(Setting setting)
{
    return Rows[int(setting)];
}

QString text(const char16_t *s) { return QString::fromUtf16(s); }

QString firstRunValue(const Row &row, const QString &appFolder)
{
    return row.inAppFolder ? appFolder + text(row.firstRun) : text(row.firstRun);
}

QString fallbackValue(const Row &row, const QString &appFolder)
{
    return row.inAppFolder ? appFolder + text(row.fallback) : text(row.fallback);
}

// The value of a field from its own text, and back.
void assign(UserSettings &settings, const Row &row, const QString &value)
{
    std::visit(
        [&](auto member) {
            auto &field = settings.*member;
            using T = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_same_v<T, QString>)
                field = value;
            else if constexpr (std::is_same_v<T, bool>)
                field = value == u"1";
            else
                field = T(value.toInt());
        },
        row.field);
}

QString textOf(const UserSettings &settings, const Row &row)
{
    return std::visit(
        [&](auto member) -> QString {
            const auto &field = settings.*member;
            using T = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<T, QString>)
                return field;
            else if constexpr (std::is_same_v<T, bool>)
                return field ? QStringLiteral("1") : QStringLiteral("0");
            else
                return QString::number(qint32(field));
        },
        row.field);
}

// The existence test of the utility library's File.Exist: a file or a
// folder, one trailing separator allowed.
bool exists(const QString &name)
{
    QString n = name;
    if (n.size() > 1 && (n.back() == u'/' || n.back() == u'\\'))
        n.chop(1);
    if (n.isEmpty())
        return false;
    struct stat st{};
    return ::stat(filenames::encodeName(n).constData(), &st) == 0;
}

// A number as the user would type it: in the user's locale or in the C
// locale, blanks around it allowed, rounded to a whole number.
std::optional<double> numberOf(const QString &value)
{
    const QString t = value.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double d = QLocale::system().toDouble(t, &ok);
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    // Whole numbers as Basic makes them: halves to the even neighbour.
    return std::nearbyint(d);
}

// A choice's number ("0", "2", "7"); none for any other text.
std::optional<qint16> choiceOf(const QString &value)
{
    bool ok = false;
    const qint16 n = value.trimmed().toShort(&ok);
    return ok ? std::optional<qint16>(n) : std::nullopt;
}

QString repaired(const Row &row, const QString &value, const QString &appFolder)
{
    switch (row.repair) {
    case Repair::EmptyBecomes:
        return value.isEmpty() ? fallbackValue(row, appFolder) : value;
    case Repair::Choice: {
        const std::optional<qint16> n = choiceOf(value);
        return n ? QString::number(*n) : fallbackValue(row, appFolder);
    }
    case Repair::UpperBound: {
        const std::optional<double> n = numberOf(value);
        if (!n)
            return fallbackValue(row, appFolder);
        if (*n > row.high)
            return QString::number(row.high);
        // Below the 16-bit range the width could not be used at all.
        if (*n < -32768)
            return fallbackValue(row, appFolder);
        return QString::number(qint32(*n));
    }
    case Repair::Range: {
        const std::optional<double> n = numberOf(value);
        return n && *n >= row.low && *n <= row.high ? QString::number(qint32(*n)) : fallbackValue(row, appFolder);
    }
    case Repair::OneUnlessZero:
        return value == u"0" ? value : QStringLiteral("1");
    case Repair::ZeroUnlessOne:
        return value == u"1" ? value : QStringLiteral("0");
    case Repair::StartMode:
    case Repair::StartFolder:
    case Repair::ExistingFile:
        break;
    }
    return value;
}

void store(settings::Store &store, const Row &row, const QString &value)
{
    if (!store.save(QLatin1String(SettingsApp), QLatin1String(SettingsSection), QLatin1String(row.key), value)) {
        throw com::Error::basic(75, QStringLiteral("无法保存设置 %1: %2").arg(QLatin1String(row.key), store.lastError()),
                                QStringLiteral("Sketra"));
    }
}

void storeAll(settings::Store &store, const QList<QPair<QString, QString>> &values)
{
    if (!store.save(QLatin1String(SettingsApp), QLatin1String(SettingsSection), values)) {
        throw com::Error::basic(75, QStringLiteral("无法保存设置: %1").arg(store.lastError()), QStringLiteral("Sketra"));
    }
}

QString read(const settings::Store &store, const Row &row)
{
    return store.get(QLatin1String(SettingsApp), QLatin1String(SettingsSection), QLatin1String(row.key));
}

} // namespace

QString settingKey(Setting setting)
{
    return QLatin1String(rowOf(setting).key);
}

QString settingText(const UserSettings &settings, Setting setting)
{
    return textOf(settings, rowOf(setting));
}

QString defaultFilterFile()
{
    return text(FilterList);
}

QString storedText(const settings::Store &settingsStore, Setting setting)
{
    return read(settingsStore, rowOf(setting));
}

QString repairedText(const settings::Store &settingsStore, Setting setting, const QString &appFolder)
{
    const Row &row = rowOf(setting);
    return repaired(row, read(settingsStore, row), appFolder);
}

void LoadSettings(UserSettings &settings, const QString &appFolder, settings::Store &settingsStore)
{
    const QString openMode = read(settingsStore, rowOf(Setting::OpenMode));
    if (openMode.isEmpty()) {
        // First run: every default, stored in the order they are set, with
        // one write of the store.
        QList<QPair<QString, QString>> defaults;
        for (const Row &row : Rows) {
            const QString value = firstRunValue(row, appFolder);
            assign(settings, row, value);
            defaults.append({QLatin1String(row.key), value});
        }
        storeAll(settingsStore, defaults);
        return;
    }

    settings.OpenMode = StartFolderMode(choiceOf(openMode).value_or(qint16(StartFolderMode::Desktop)));
    settings.LastFolder.clear();
    settings.OpenFolder.clear();
    const Row *startRow = nullptr;
    if (settings.OpenMode == StartFolderMode::LastFolder)
        startRow = &rowOf(Setting::LastFolder);
    else if (settings.OpenMode == StartFolderMode::FixedFolder)
        startRow = &rowOf(Setting::OpenFolder);
    if (startRow) {
        const QString folder = read(settingsStore, *startRow);
        // Only the copy changes: the next start tries the folder again.
        if (exists(folder))
            assign(settings, *startRow, folder);
        else
            settings.OpenMode = StartFolderMode::Desktop;
    }

    for (const Row &row : Rows) {
        switch (row.repair) {
        case Repair::StartMode:
        case Repair::StartFolder:
            break;
        case Repair::ExistingFile: {
            const QString value = read(settingsStore, row);
            if (exists(value)) {
                assign(settings, row, value);
            } else {
                assign(settings, row, QString());
                store(settingsStore, row, QString());
            }
            break;
        }
        default:
            assign(settings, row, repaired(row, read(settingsStore, row), appFolder));
            break;
        }
    }
}

bool saveSettings(const UserSettings &settings, settings::Store &settingsStore, const QList<Setting> &which)
{
    QList<QPair<QString, QString>> values;
    for (Setting s : which) {
        const Row &row = rowOf(s);
        values.append({QLatin1String(row.key), textOf(settings, row)});
    }
    return settingsStore.save(QLatin1String(SettingsApp), QLatin1String(SettingsSection), values);
}

} // namespace sketra
