#pragma once

#include "main_window/mainwindow.h"
#include "store/recipebackups.h"
#include "store/sqliterecipestore.h"

#include <QString>
#include <QStringList>

#include <memory>

class Desktop;
class RecipeStore;

// What the program runs on once it has started; members go in reverse order, so the window goes
// before the backups it reports on, and they before the store.
struct Session
{
    std::unique_ptr<RecipeStore> store;
    std::unique_ptr<RecipeBackups> backups;
    std::unique_ptr<MainWindow> window;
};

// Opens the recipe database at its usual place, or in the file given, and makes sure it has its
// table, telling the user how that went; nothing when it could not connect.
std::unique_ptr<SqliteRecipeStore> openRecipeStore(Desktop &desktop, int busyTimeoutMs,
                                                   const QString &file = QString());

// The book to open: `--database URI` in the arguments for this run (a libpq connection URI, or a
// file), else the one chosen with "Recipe Book...", else this computer's usual file (empty).
QString chosenRecipeBook(const QStringList &arguments);

// Opens the book. A server that wants a password that no ~/.pgpass or PGPASSWORD gave is asked
// for one, once; a server that cannot be reached says "Could not connect" and offers this
// computer's book instead. Declining keeps the shared book, which connects at the next command.
// A URI of any other scheme says "Could not connect" and why, and opens and creates nothing; a
// relative file name is taken from the working directory.
std::unique_ptr<RecipeStore> openRecipeBook(Desktop &desktop, const QString &book, int busyTimeoutMs);

// Backups of this computer's store, started, and the main window over the store, shown. A null
// store stands for a start-up that could not connect: the window gets a store that says so.
Session showMainWindow(std::unique_ptr<RecipeStore> store, Desktop &desktop);

// The whole start-up: the application, the recipe store, the main window, the event loop.
int runBrewlio(int &argc, char **argv);
