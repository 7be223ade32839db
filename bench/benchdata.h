#pragma once

#include "store/sqliterecipestore.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <fstream>
#include <map>
#include <string>

// Recipe databases for the benchmarks, made once per run and kept for the run.
namespace BenchData {

inline sqlite3 *openDatabase(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return db;
}

// A benchmark of a book that did not open would measure nothing: the run stops, saying why.
template<typename Store>
void openStore(Store &store, const QString &where)
{
    if (const Outcome<void> opened = store.open(where); !opened)
        qFatal("The benchmark's book %s did not open: %s", qPrintable(where), qPrintable(opened.failure().reason));
}

// The process's peak resident memory in MB since the last resetPeakMemory.
inline double peakMemoryMB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

inline void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5"; // Linux: the peak starts again from now
}

// A file name of its own in the run's temporary folder.
inline QString temporaryFile(const QString &name)
{
    static QTemporaryDir dir;
    return dir.filePath(name);
}

// That many recipes in both categories, as a coffee bar writes them: a third with accents, one in a
// hundred a "Crème brûlée", texts of a few lines.
inline QString recipeDatabase(int recipes)
{
    static std::map<int, QString> made;
    if (const auto found = made.find(recipes); found != made.end())
        return found->second;
    const QString file = temporaryFile(QStringLiteral("recipes-%1.rsd").arg(recipes));
    sqlite3 *db = openDatabase(file);
    sqlite3_exec(db, SqliteRecipeStore::CreateItemsTable, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Items(category, name, yield, ingredients, preparation) VALUES(?,?,?,?,?)", -1,
                       &insert, nullptr);
    for (int i = 0; i < recipes; ++i) {
        const std::string number = std::to_string(i);
        const std::string name = (i % 100 == 0 ? "Crème brûlée " : i % 3 ? "Recipe au lait " : "Café crème ") + number;
        const std::string ingredients = i % 3 ? "2 shots espresso\n150 ml milk\n1 tsp sugar, batch " + number
                                              : "2 shots espresso\n150 ml crème fraîche\n1 tsp sugar, lot " + number;
        sqlite3_bind_text(insert, 1, i % 2 ? "Alcoholic" : "Non-Alcoholic", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, "2", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, ingredients.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, "Pull the shots. Steam the milk to 65 degrees.\nPour and serve at once.", -1,
                          SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    made.emplace(recipes, file);
    return file;
}

// A new time on the file counts as a change: the next backup writes a whole copy. Each round
// gives a time of its own.
inline void markChanged(const QString &file, int round)
{
    QFile database(file);
    database.open(QIODevice::ReadWrite);
    database.setFileTime(QDateTime::currentDateTime().addSecs(round), QFileDevice::FileModificationTime);
}

} // namespace BenchData
