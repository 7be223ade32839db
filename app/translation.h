#pragma once

#include <QLocale>
#include <QTranslator>

// Brewlio's texts, and those of Qt's standard dialogs with them, in the first of the locale's
// languages that Brewlio speaks; English, as written, when none is listed before English.
// Installed for as long as it lives.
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
