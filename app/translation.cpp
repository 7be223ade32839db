#include "app/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace {

void install(QTranslator &translator, const QLocale &locale, const QString &name, const QString &folder)
{
    // QLocale's languages are those of LANGUAGE, then of LC_ALL, LC_MESSAGES and LANG. English is
    // what the texts are written in: a language listed after it is one the user reads less well.
    for (const QString &language : locale.uiLanguages()) {
        const QLocale listed(language);
        if (listed.language() == QLocale::English)
            return;
        if (translator.load(listed, name, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(&translator);
            return;
        }
    }
}

} // namespace

Translation::Translation(const QLocale &locale)
{
    install(m_qt, locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    install(m_brewlio, locale, QStringLiteral("brewlio"), QStringLiteral(":/i18n"));
}

Translation::~Translation()
{
    QCoreApplication::removeTranslator(&m_brewlio);
    QCoreApplication::removeTranslator(&m_qt);
}
