// SPDX-License-Identifier: MIT
#include "main/window/viewerplace.h"

#include "main/app/usersettings.h"
#include "main/window/layout.h"
#include "platform/settings/settings.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace sketra {

namespace {

const QString Maxb = QStringLiteral("Maxb");
const QString Posb1 = QStringLiteral("Posb1");
const QString Posb2 = QStringLiteral("Posb2");
const QString Posb3 = QStringLiteral("Posb3");
const QString Posb4 = QStringLiteral("Posb4");

// A stored edge in twips; nothing for an empty text or one that is no
// number (the window then takes its default place).
std::optional<double> twipsOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString get(const settings::Store &store, const QString &key)
{
    return store.get(QLatin1String(SettingsApp), QLatin1String(SettingsSection), key);
}

} // namespace

ViewerPlace viewerPlace(const settings::Store &store, const QSize &screen, double dpi)
{
    ViewerPlace place;
    if (get(store, Maxb) == u"1") {
        place.maximised = true;
        place.topLeft = QPoint(screen.width() / 3, screen.height() / 3);
        place.size = QSize(layout::toPixels(ViewerWidth, dpi), layout::toPixels(ViewerHeight, dpi));
        return place;
    }
    const std::optional<double> left = twipsOf(get(store, Posb1));
    const std::optional<double> top = twipsOf(get(store, Posb2));
    if (left && top) {
        place.size = QSize(screen.width() * 3 / 4, screen.height() * 3 / 4);
        // Three quarters of the screen at the stored corner would reach past
        // the screen's edge (the window closed at its first place stores a
        // third of the screen): it is moved back just far enough to fit.
        const auto fit = [](int edge, int length, int room) { return std::clamp(edge, 0, std::max(0, room - length)); };
        place.topLeft = QPoint(fit(layout::toPixels(*left, dpi), place.size.width(), screen.width()),
                               fit(layout::toPixels(*top, dpi), place.size.height(), screen.height()));
        place.stored = true;
    } else {
        place.topLeft = QPoint(screen.width() / 3, screen.height() / 3);
        place.size = QSize(layout::toPixels(ViewerWidth, dpi), layout::toPixels(ViewerHeight, dpi));
    }
    return place;
}

QPoint keptOnScreen(const QRect &frame, const QRect &screen)
{
    const int left = std::max(screen.left(), std::min(frame.left(), screen.right() + 1 - frame.width()));
    const int top = std::max(screen.top(), std::min(frame.top(), screen.bottom() + 1 - frame.height()));
    return {left, top};
}

void storeViewerPlace(settings::Store &store, bool maximised, const QRect &frame, double dpi)
{
    const QString app = QLatin1String(SettingsApp);
    const QString section = QLatin1String(SettingsSection);
    const auto twips = [dpi](int pixels) { return QString::number(layout::toTwips(pixels, dpi)); };
    store.save(app, section, Maxb, maximised ? QStringLiteral("1") : QStringLiteral("0"));
    store.save(app, section, Posb1, twips(frame.left()));
    store.save(app, section, Posb2, twips(frame.top()));
    store.save(app, section, Posb3, twips(frame.width()));
    store.save(app, section, Posb4, twips(frame.height()));
}

} // namespace sketra
