#pragma once

#include <QApplication>
#include <QString>

class Desktop;

struct VersionData
{
    int major = 1;
    int minor = 0;
    int bug = 0;
    int nonRelease = 0;
    int stageCode = 0;
    QString longVersion;
    QString shortVersion;
    QString packageInfo;
};

// Opens DB::RecipesDB and makes sure it has its Items table, telling the user how that went.
void openRecipeDatabase(Desktop &desktop);

class App : public QApplication
{
    Q_OBJECT
public:
    App(int &argc, char **argv, Desktop &desktop);

    const VersionData &versionData() const { return m_version; }
    void Event_Open();

private:
    Desktop &m_desktop;
    VersionData m_version;
};

// The whole start-up: file types, the application, the database, the main window, the event loop.
int runBrewlio(int &argc, char **argv);
