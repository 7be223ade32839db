/*
 * Holds the program's single SQLite connection, the Items creation statement and the usual
 * database file path; ensureItemsTable creates Items only when reading its schema shows no column.
 */
#include "store/db.h"

#include "platform/sqlitedatabase.h"

#include <QDir>
#include <QStandardPaths>

namespace DB {

std::unique_ptr<SqliteDatabase> RecipesDB;

const QString CreateItemsTable = QStringLiteral("CREATE TABLE Items(")
    + QStringLiteral("id INTEGER PRIMARY KEY, date DATE,")
    + QStringLiteral("category TEXT, name TEXT, preparation TEXT, ingredients TEXT, yield TEXT)");

QString databaseFile()
{
    const QDir dataHome(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QDir(QDir(dataHome.filePath(QStringLiteral("brewlio"))).filePath(QStringLiteral("db")))
        .filePath(QStringLiteral("coffee.rsd"));
}

bool ensureItemsTable(SqliteDatabase &db)
{
    const auto columns = db.fieldSchema(QStringLiteral("Items"));
    // A schema read that yields nothing also leads to the CREATE, whose error is then what the
    // caller sees.
    if (columns && !columns->eof())
        return true;
    db.execute(CreateItemsTable);
    return !db.error();
}

} // namespace DB
