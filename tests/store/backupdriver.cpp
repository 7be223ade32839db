// The other side of the backup fault tests, run as a separate process that the test kills while it
// works. Each prints a line once a step has returned, and goes on until it is killed:
//   backupdriver backup DATABASE        backs up the unchanged database again and again
//   backupdriver restore DATABASE A B   gives the database the contents of A, then of B, and so on
//   backupdriver replace DATABASE A B   the same, as for a file too damaged to open: by rename
//   backupdriver undo DATABASE ID       removes the recipe and puts it back, as Undo and Redo do
#include "platform/database/sqlitedatabase.h"
#include "store/recipebackups.h"
#include "store/sqliterecipestore.h"
#include "support/outcomes.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

// A safety net: a test that dies without killing us must not leave us running for long.
constexpr int MaxSteps = 100000;

void done(const char *step)
{
    std::printf("%s\n", step);
    std::fflush(stdout);
}

int backUp(const QString &database)
{
    for (int step = 0; step < MaxSteps; ++step) {
        // A new time on the file counts as a change, so each round writes a whole copy.
        QFile file(database);
        if (!file.open(QIODevice::ReadWrite)
            || !file.setFileTime(QDateTime::currentDateTime().addSecs(step), QFileDevice::FileModificationTime))
            return 1;
        file.close();
        const RecipeBackups::Outcome outcome
            = RecipeBackups::write(database, QDateTime::currentDateTime().addSecs(step), false);
        if (outcome.kind != RecipeBackups::Outcome::Written) {
            std::fprintf(stderr, "backup failed: %s\n", qPrintable(outcome.message));
            return 2;
        }
        done("written");
    }
    return 0;
}

int replace(const QString &database, const QStringList &backups)
{
    const QString keptAs = database + QStringLiteral(".damaged");
    for (int step = 0; step < MaxSteps; ++step) {
        SqliteDatabase db;
        if (!db.openReplacing(database, backups[step % 2], keptAs, 0)) {
            std::fprintf(stderr, "replace failed: %s\n", qPrintable(db.errorMessage()));
            return 2;
        }
        QFile::remove(keptAs);
        done("replaced");
    }
    return 0;
}

int restore(const QString &database, const QStringList &backups)
{
    SqliteRecipeStore store;
    if (!store.open(database))
        return 1;
    for (int step = 0; step < MaxSteps; ++step) {
        if (const Outcome<QString> kept = store.replaceWith(backups[step % 2]); !kept) {
            std::fprintf(stderr, "restore failed: %s\n", qPrintable(kept.failure().reason));
            return 2;
        }
        done("restored");
    }
    return 0;
}

int undoAndRedo(const QString &database, qint64 id)
{
    SqliteRecipeStore store;
    if (!store.open(database))
        return 1;
    const std::shared_ptr<const StoredRecipe> row = rowOf(store.snapshot(id));
    if (!row)
        return 1;
    for (int step = 0; step < MaxSteps; ++step) {
        const bool removing = step % 2 == 0;
        const Outcome<void> replaced = removing ? store.replace(row.get(), nullptr) : store.replace(nullptr, row.get());
        if (!replaced) {
            std::fprintf(stderr, "step failed: %s\n", qPrintable(replaced.failure().reason));
            return 2;
        }
        done(removing ? "removed" : "put back");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QString database = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (argc == 3 && std::strcmp(argv[1], "backup") == 0)
        return backUp(database);
    if (argc == 5 && std::strcmp(argv[1], "restore") == 0)
        return restore(database, {QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])});
    if (argc == 5 && std::strcmp(argv[1], "replace") == 0)
        return replace(database, {QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])});
    if (argc == 4 && std::strcmp(argv[1], "undo") == 0)
        return undoAndRedo(database, QByteArray(argv[3]).toLongLong());
    std::fprintf(stderr, "usage: backupdriver backup DATABASE | restore|replace DATABASE A B | undo DATABASE ID\n");
    return 64;
}
