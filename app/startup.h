#pragma once

#include "main_window/mainwindow.h"
#include "store/recipebackups.h"
#include "store/sqliterecipestore.h"

#include <memory>

class Desktop;

// What the program runs on once it has started; members go in reverse order, so the window goes
// before the backups it reports on, and they before the store.
struct Session
{
    std::unique_ptr<SqliteRecipeStore> store;
    std::unique_ptr<RecipeBackups> backups;
    std::unique_ptr<MainWindow> window;
};

// Opens the recipe database at its usual place and makes sure it has its table, telling the
// user how that went; nothing when it could not connect.
std::unique_ptr<SqliteRecipeStore> openRecipeStore(Desktop &desktop, int busyTimeoutMs);

// Backups of the store, started, and the main window over it, shown. A null store stands for a
// start-up that could not connect.
Session showMainWindow(std::unique_ptr<SqliteRecipeStore> store, Desktop &desktop);

// The whole start-up: the application, the recipe store, the main window, the event loop.
int runBrewlio(int &argc, char **argv);
