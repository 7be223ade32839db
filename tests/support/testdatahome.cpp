#include "support/testdatahome.h"


#include <QDir>

TestDataHome::TestDataHome() : m_previous(qgetenv("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
}

TestDataHome::~TestDataHome()
{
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
    QDir().mkpath(folder);
    return folder;
}
