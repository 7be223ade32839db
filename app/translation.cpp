#include "app/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace {

// QLocale's languages are those of LANGUAGE, then of LC_ALL, LC_MESSAGES and LANG. English is
// what the texts are written in: a language listed after it is one the user reads less well.
bool loadFirstListed(QTranslator &translator, const QLocale &locale)
{
    for (const QString &language : locale.uiLanguages()) {
        const QLocale listed(language);
        if (listed.language() == QLocale::English)
            return false;
        if (translator.load(listed, QStringLiteral("brewlio"), QStringLiteral("_"), QStringLiteral(":/i18n")))
            return true;
    }
    return false;
}

} // namespace

Translation::Translation(const QLocale &locale)
{
    if (!loadFirstListed(m_brewlio, locale))
        return;
    QCoreApplication::installTranslator(&m_brewlio);
    // Qt's dialogs speak Brewlio's language, and English with it, so that no window mixes two.
    if (m_qt.load(QLocale(m_brewlio.language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qt);
}

Translation::~Translation()
{
    QCoreApplication::removeTranslator(&m_brewlio);
    QCoreApplication::removeTranslator(&m_qt);
}
