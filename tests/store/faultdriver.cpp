// The other side of the fault tests, run as a separate process:
//   faultdriver save LABEL   saves recipes the way the program does, printing each id once its
//                            commit has returned, until it is killed
//   faultdriver hold FILE MS another program's write lock on FILE: prints "locked", holds the lock
//                            for MS milliseconds or until a line arrives on stdin, then commits
#include "platform/sqlitedatabase.h"
#include "store/app.h"
#include "store/db.h"
#include "support/fakedesktop.h"

#include <QByteArray>
#include <QFile>

#include <poll.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace {

// A safety net: a test that dies without killing us must not leave us filling its disk.
constexpr int MaxSaves = 100000;

// A preparation of several pages, so that a commit writes more than one page and a kill can
// land in the middle of it.
QString longPreparation()
{
    return QStringLiteral("Stir slowly.\n").repeated(800);
}

int saveRecipes(const QString &label)
{
    FakeDesktop desktop;
    openRecipeDatabase(desktop);
    if (!DB::RecipesDB || !desktop.messages.isEmpty()) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(desktop.messages.join(QLatin1Char('\n'))));
        return 1;
    }
    SqliteDatabase &db = *DB::RecipesDB;
    for (int n = 1; n <= MaxSaves; ++n) {
        db.insert(QStringLiteral("Items"), {{QStringLiteral("preparation"), longPreparation()},
                                            {QStringLiteral("yield"), QStringLiteral("2")},
                                            {QStringLiteral("category"), QStringLiteral("Alcoholic")},
                                            {QStringLiteral("ingredients"), QStringLiteral("Rum\nCoffee")},
                                            {QStringLiteral("name"), label + QStringLiteral(" #%1").arg(n)}});
        if (!db.error())
            db.commit();
        if (db.error()) {
            std::fprintf(stderr, "save %d failed: %s\n", n, qPrintable(db.errorMessage()));
            return 2;
        }
        const auto id = db.select(QStringLiteral("SELECT last_insert_rowid()"));
        if (!id)
            return 3;
        std::printf("%s\n", qPrintable(id->text(0)));
        std::fflush(stdout);
    }
    return 0;
}

int holdWriteLock(const QString &file, int milliseconds)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO Items(category, name) "
                            "VALUES('Alcoholic', 'Written by another program')",
                        nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot lock: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    pollfd input{0, POLLIN, 0};
    poll(&input, 1, milliseconds);
    const int code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return code == SQLITE_OK ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "save") == 0)
        return saveRecipes(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0)
        return holdWriteLock(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    std::fprintf(stderr, "usage: faultdriver save LABEL | faultdriver hold FILE MILLISECONDS\n");
    return 64;
}
