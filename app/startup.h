#pragma once

#include <memory>

class Desktop;
class SqliteRecipeStore;

// Opens the recipe database at its usual place and makes sure it has its table, telling the
// user how that went; nothing when it could not connect.
std::unique_ptr<SqliteRecipeStore> openRecipeStore(Desktop &desktop, int busyTimeoutMs);

// The whole start-up: the application, the recipe store, the main window, the event loop.
int runBrewlio(int &argc, char **argv);
