#include "store/app.h"

#include "main_window/mainwindow.h"
#include "platform/qtdesktop.h"
#include "platform/resourcefolder.h"
#include "platform/sqlitedatabase.h"
#include "recipe_windows/filetypes1.h"
#include "store/db.h"

#include <QIcon>

#include <fontconfig/fontconfig.h>

#include <future>

void openRecipeDatabase(Desktop &desktop)
{
    DB::RecipesDB = std::make_unique<SqliteDatabase>();
    DB::RecipesDB->setDatabaseFile(DB::databaseFile());
    if (!DB::RecipesDB->connect()) {
        DB::RecipesDB.reset();
        desktop.message(QStringLiteral("Could not connect"));
        return;
    }
    desktop.beep();
    if (!DB::ensureItemsTable(*DB::RecipesDB))
        desktop.message(QStringLiteral("Couldn't create Items table: ") + DB::RecipesDB->errorMessage());
}

App::App(int &argc, char **argv, Desktop &desktop) : QApplication(argc, argv), m_desktop(desktop)
{
    // Also the message boxes' title. No display name: Qt would append it to every window title.
    setApplicationName(QStringLiteral("Brewlio"));
    setApplicationVersion(QStringLiteral("%1.%2.%3").arg(m_version.major).arg(m_version.minor).arg(m_version.bug));
    setDesktopFileName(QStringLiteral("brewlio"));
    setWindowIcon(QIcon(resourcePicture(QStringLiteral("brewlio.png"))));
}

void App::Event_Open()
{
    openRecipeDatabase(m_desktop);
}

int runBrewlio(int &argc, char **argv)
{
    // fontconfig takes about as long to read its configuration as the application takes to be
    // created; Qt would otherwise wait for it at the first text it lays out.
    auto fontConfig = std::async(std::launch::async, [] { FcInit(); });
    FileTypes1::_Initialize();
    QtDesktop desktop;
    App app(argc, argv, desktop);
    decodeResourcePictureAhead(mainwindow::CafePNGFreeDownloadFile());
    app.Event_Open();
    fontConfig.wait();
    mainwindow window(desktop);
    window.show();
    return app.exec();
}
