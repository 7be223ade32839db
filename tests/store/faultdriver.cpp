// The other side of the fault tests, run as a separate process:
//   faultdriver save LABEL   saves recipes as the program does, printing each id once the store
//                            has returned it, until it is killed
//   faultdriver hold FILE MS another program's write lock on FILE: prints "locked", holds the lock
//                            for MS milliseconds or until a line arrives on stdin, then commits
#include "app/startup.h"
#include "store/sqliterecipestore.h"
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

int saveRecipes(const QString &label)
{
    FakeDesktop desktop;
    const auto store = openRecipeStore(desktop, SqliteRecipeStore::DefaultBusyTimeoutMs);
    if (!store || !desktop.messages.isEmpty()) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(desktop.messages.join(QLatin1Char('\n'))));
        return 1;
    }
    // A preparation of several pages, so that a commit writes more than one page and a kill can
    // land in the middle of it.
    Recipe recipe{0,
                  QStringLiteral("Alcoholic"),
                  QString(),
                  QStringLiteral("2"),
                  QStringLiteral("Rum\nCoffee"),
                  QStringLiteral("Stir slowly.\n").repeated(800)};
    for (int n = 1; n <= MaxSaves; ++n) {
        recipe.name = label + QStringLiteral(" #%1").arg(n);
        const Outcome<qint64> id = store->add(recipe);
        if (!id) {
            std::fprintf(stderr, "save %d failed: %s\n", n, qPrintable(id.failure().reason));
            return 2;
        }
        std::printf("%lld\n", static_cast<long long>(*id));
        std::fflush(stdout);
    }
    return 0;
}

int holdWriteLock(const QString &file, int milliseconds)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK
        || sqlite3_exec(db,
                        "BEGIN IMMEDIATE; INSERT INTO Items(category, name) "
                        "VALUES('Alcoholic', 'Written by another program')",
                        nullptr, nullptr, nullptr)
            != SQLITE_OK) {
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
