// SPDX-License-Identifier: MIT
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace ui {

namespace {

// The application's one translator of Qt's texts; it goes with the
// application.
QPointer<QTranslator> &installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}

// Qt 6 names the file dialog's types ("Folder", "Drive") under the icon
// provider, for which its Chinese translations have no texts yet; they are
// there under the file dialog, where Qt 5 had them.
class IconProviderTexts final : public QTranslator {
public:
    IconProviderTexts(const QTranslator &qt, QObject *parent) : QTranslator(parent), m_qt(qt) {}

    QString translate(const char *context, const char *sourceText, const char *, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return m_qt.translate("QFileDialog", sourceText, nullptr, n);
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator &m_qt;
};

} // namespace

bool installQtTranslations(const QLocale &locale)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    if (installed())
        return true;
    if (locale.language() != QLocale::Chinese)
        return false;
    auto *translator = new QTranslator(app);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    QCoreApplication::installTranslator(new IconProviderTexts(*translator, translator));
    installed() = translator;
    return true;
}

} // namespace ui
