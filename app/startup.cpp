#include "app/startup.h"

#include "main_window/mainwindow.h"
#include "platform/qtdesktop.h"
#include "platform/resourcefolder.h"
#include "store/recipebackups.h"
#include "store/sqliterecipestore.h"

#include <QApplication>
#include <QIcon>

#include <fontconfig/fontconfig.h>

#include <future>

std::unique_ptr<SqliteRecipeStore> openRecipeStore(Desktop &desktop, int busyTimeoutMs)
{
    auto store = std::make_unique<SqliteRecipeStore>(busyTimeoutMs);
    if (!store->open(SqliteRecipeStore::defaultFile())) {
        desktop.message(QStringLiteral("Could not connect"));
        return nullptr;
    }
    desktop.beep();
    if (!store->ensureItemsTable())
        desktop.message(QStringLiteral("Couldn't create Items table: ") + store->lastError());
    return store;
}

int runBrewlio(int &argc, char **argv)
{
    // fontconfig takes about as long to read its configuration as the application takes to be
    // created; Qt would otherwise wait for it at the first text it lays out.
    auto fontConfig = std::async(std::launch::async, [] { FcInit(); });
    QApplication app(argc, argv);
    // Also the message boxes' title. No display name: Qt would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("Brewlio"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QApplication::setDesktopFileName(QStringLiteral("brewlio"));
    QApplication::setWindowIcon(QIcon(resourcePicture(QStringLiteral("brewlio.png"))));
    decodeResourcePictureAhead(MainWindow::cupPictureFile());
    QtDesktop desktop;
    std::unique_ptr<SqliteRecipeStore> store = openRecipeStore(desktop, SqliteRecipeStore::DefaultBusyTimeoutMs);
    fontConfig.wait();
    const Session session = showMainWindow(std::move(store), desktop);
    return app.exec();
}

Session showMainWindow(std::unique_ptr<SqliteRecipeStore> store, Desktop &desktop)
{
    Session session;
    session.store = std::move(store);
    if (session.store)
        session.backups = std::make_unique<RecipeBackups>(*session.store);
    session.window = std::make_unique<MainWindow>(session.store.get(), desktop, session.backups.get());
    if (session.backups)
        session.backups->startAutomatic();
    session.window->show();
    return session;
}
