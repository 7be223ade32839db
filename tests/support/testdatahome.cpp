/*
 * Points XDG_DATA_HOME at a fresh temporary folder for one test's lifetime, then puts back what
 * was there before.
 */
#include "support/testdatahome.h"

#include <QDir>
#include <QTest>

TestDataHome::TestDataHome() : m_previous(qgetenv("XDG_DATA_HOME"))
{
    QTest::qVerify(m_dir.isValid(), "m_dir.isValid()", qPrintable(m_dir.errorString()), __FILE__, __LINE__);
    qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
}

TestDataHome::~TestDataHome()
{
    // qgetenv gives a null array for an unset variable, so an unset variable stays unset rather
    // than becoming empty.
    if (m_previous.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_previous);
}

QString TestDataHome::databaseFile() const
{
    return m_dir.filePath(QStringLiteral("brewlio/db/coffee.rsd"));
}

QString TestDataHome::makeDatabaseFolder() const
{
    const QString folder = m_dir.filePath(QStringLiteral("brewlio/db"));
    QTest::qVerify(QDir().mkpath(folder), "QDir().mkpath(folder)", qPrintable(folder), __FILE__, __LINE__);
    return folder;
}
