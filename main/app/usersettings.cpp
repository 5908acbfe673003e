#include "main/app/usersettings.h"

#include "platform/com/error.h"

#include <QFile>
#include <QLocale>

#include <cmath>
#include <iterator>
#include <optional>

#include <sys/stat.h>

namespace sketra {

namespace {

// How a stored value is repaired when it is read.
enum class Repair {
    StartMode,      // OpenMode: handled with the start folder
    StartFolder,    // LastFolder/OpenFolder: read only when OpenMode chooses it; must exist
    EmptyBecomes,   // empty: the fallback; anything else stays
    UpperBound,     // empty or not numeric: the fallback; numeric above `high`: `high`
    Range,          // empty, not numeric or outside [low, high]: the fallback
    OneUnlessZero,  // "1" unless exactly "0"
    ZeroUnlessOne,  // "0" unless exactly "1"
    ExistingFile,   // a name of no existing file: emptied, and the empty text stored
};

struct Row {
    Setting setting;
    const char *key;
    QString AppState::*field;
    const char16_t *firstRun;  // under AppFolder when `inAppFolder`
    Repair repair;
    const char16_t *fallback = u"";
    int low = 0;
    int high = 0;
    bool inAppFolder = false;
};

constexpr char16_t FilterList[] =
    u"*.dwg;*.dxf;*.sld;*.iff;*.lbm;*.gif;*.png;*.img;*.cut;*.jpg;*.mac;*.msp;*.art;*.pic;*.hrz;*.ras;*.tga;"
    u"*.tif;*.bmp;*.cur;*.dib;*.emf;*.ico;*.rle;*.wmf;*.wpg;*.pcx;*.jpeg;*.tiff";

// clang-format off
constexpr Row Rows[] = {
    // setting               key            field                    first run          repair                   fallback         low  high  in AppFolder
    {Setting::OpenMode,    "OpenMode",    &AppState::OpenMode,    u"1",              Repair::StartMode},
    {Setting::LastFolder,  "LastFolder",  &AppState::LastFolder,  u"",               Repair::StartFolder},
    {Setting::OpenFolder,  "OpenFolder",  &AppState::OpenFolder,  u"",               Repair::StartFolder},
    {Setting::FilterMode,  "FilterMode",  &AppState::FilterMode,  u"0",              Repair::EmptyBecomes,    u"1"},
    {Setting::FilterFile,  "FilterFile",  &AppState::FilterFile,  FilterList,        Repair::EmptyBecomes,    FilterList},
    {Setting::PreWidth,    "PreWidth",    &AppState::PreWidth,    u"3400",           Repair::UpperBound,      u"3400",         0,   6000},
    {Setting::ThumbFolder, "ThumbFolder", &AppState::ThumbFolder, u"ImageThumb/",    Repair::EmptyBecomes,    u"ImageThumb/",  0,   0,    true},
    {Setting::ThumbWidth,  "ThumbWidth",  &AppState::ThumbWidth,  u"80",             Repair::Range,           u"80",           40,  130},
    {Setting::ThumbBack,   "ThumbBack",   &AppState::ThumbBack,   u"1",              Repair::OneUnlessZero},
    {Setting::ThumbChange, "ThumbChange", &AppState::ThumbChange, u"0",              Repair::ZeroUnlessOne},
    {Setting::PageSize,    "PageSize",    &AppState::PageSize,    u"100",            Repair::Range,           u"100",          25,  300},
    {Setting::DwgProc,     "DwgProc",     &AppState::DwgProc,     u"",               Repair::ExistingFile},
    {Setting::Toolbar,     "Toolbar",     &AppState::Toolbar,     u"1",              Repair::OneUnlessZero},
    {Setting::Statusbar,   "Statusbar",   &AppState::Statusbar,   u"1",              Repair::OneUnlessZero},
    {Setting::PreWindow,   "PreWindow",   &AppState::PreWindow,   u"1",              Repair::OneUnlessZero},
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

QString firstRunValue(const Row &row, const AppState &state)
{
    return row.inAppFolder ? state.AppFolder + text(row.firstRun) : text(row.firstRun);
}

QString fallbackValue(const Row &row, const AppState &state)
{
    return row.inAppFolder ? state.AppFolder + text(row.fallback) : text(row.fallback);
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
    return ::stat(QFile::encodeName(n).constData(), &st) == 0;
}

// A number as the user would type it: in the user's locale or in the C
// locale, blanks around it allowed.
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

QString repaired(const Row &row, const QString &value, const AppState &state)
{
    switch (row.repair) {
    case Repair::EmptyBecomes:
        return value.isEmpty() ? fallbackValue(row, state) : value;
    case Repair::UpperBound: {
        const std::optional<double> n = numberOf(value);
        if (!n)
            return fallbackValue(row, state);
        if (*n > row.high)
            return QString::number(row.high);
        // Below the 16-bit range the width could not be used at all.
        if (*n < -32768)
            return fallbackValue(row, state);
        return value;
    }
    case Repair::Range: {
        const std::optional<double> n = numberOf(value);
        return n && *n >= row.low && *n <= row.high ? value : fallbackValue(row, state);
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

QString read(const settings::Store &store, const Row &row)
{
    return store.get(QLatin1String(SettingsApp), QLatin1String(SettingsSection), QLatin1String(row.key));
}

} // namespace

QString settingKey(Setting setting)
{
    return QLatin1String(rowOf(setting).key);
}

QString &settingField(AppState &state, Setting setting)
{
    return state.*(rowOf(setting).field);
}

const QString &settingField(const AppState &state, Setting setting)
{
    return state.*(rowOf(setting).field);
}

QString defaultFilterFile()
{
    return text(FilterList);
}

void LoadSettings(AppState &state, settings::Store &settingsStore)
{
    state.OpenMode = read(settingsStore, rowOf(Setting::OpenMode));
    if (state.OpenMode.isEmpty()) {
        // First run: every default, stored as it is set.
        for (const Row &row : Rows) {
            state.*row.field = firstRunValue(row, state);
            store(settingsStore, row, state.*row.field);
        }
        return;
    }

    state.LastFolder.clear();
    state.OpenFolder.clear();
    QString *startFolder = nullptr;
    if (state.OpenMode == u"0")
        startFolder = &state.LastFolder;
    else if (state.OpenMode == u"2")
        startFolder = &state.OpenFolder;
    if (startFolder) {
        const Row &row = startFolder == &state.LastFolder ? rowOf(Setting::LastFolder) : rowOf(Setting::OpenFolder);
        *startFolder = read(settingsStore, row);
        if (!exists(*startFolder)) {
            // Only the copy changes: the next start tries the folder again.
            state.OpenMode = QStringLiteral("1");
            startFolder->clear();
        }
    }

    for (const Row &row : Rows) {
        switch (row.repair) {
        case Repair::StartMode:
        case Repair::StartFolder:
            break;
        case Repair::ExistingFile:
            state.*row.field = read(settingsStore, row);
            if (!exists(state.*row.field)) {
                state.*row.field = QString();
                store(settingsStore, row, QString());
            }
            break;
        default:
            state.*row.field = repaired(row, read(settingsStore, row), state);
            break;
        }
    }
}

bool saveSettings(const AppState &state, settings::Store &settingsStore, const QList<Setting> &which)
{
    bool ok = true;
    for (Setting s : which) {
        const Row &row = rowOf(s);
        ok = settingsStore.save(QLatin1String(SettingsApp), QLatin1String(SettingsSection), QLatin1String(row.key),
                                state.*row.field)
             && ok;
    }
    return ok;
}

} // namespace sketra
