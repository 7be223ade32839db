#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh XDG_DATA_HOME for one test; a home that cannot be made fails the test.
class TestDataHome
{
public:
    TestDataHome();
    ~TestDataHome();
    TestDataHome(const TestDataHome &) = delete;
    TestDataHome &operator=(const TestDataHome &) = delete;

    QString path() const { return m_dir.path(); }
    // Where the program keeps its database under this home.
    QString databaseFile() const;
    // Creates the database's folders, so a fixture can put a file there before start-up; fails
    // the test when it cannot.
    QString makeDatabaseFolder() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};
