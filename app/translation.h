#pragma once

#include <QLocale>
#include <QTranslator>

// Brewlio's texts and those of Qt's standard dialogs in the first of the locale's languages that
// has them; English, as written, when none has. Installed for as long as it lives.
class Translation
{
public:
    explicit Translation(const QLocale &locale);
    ~Translation();
    Translation(const Translation &) = delete;
    Translation &operator=(const Translation &) = delete;

private:
    QTranslator m_qt;
    QTranslator m_brewlio;
};
