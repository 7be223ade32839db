#pragma once

#include <QString>

#include <memory>

class SqliteDatabase;

namespace DB {

// The one connection of the program: set by the application's open event, empty when that
// failed, never closed before the program ends.
extern std::unique_ptr<SqliteDatabase> RecipesDB;

extern const QString CreateItemsTable;

// "coffee.rsd" in "db" in "brewlio" in the user's data folder (XDG_DATA_HOME).
QString databaseFile();

// Creates Items unless the table has at least one column; false with the database's error set
// when creating fails.
bool ensureItemsTable(SqliteDatabase &db);

} // namespace DB
