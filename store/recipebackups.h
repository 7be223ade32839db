#pragma once

#include "store/backupfailures.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QThread;
class SqliteRecipeStore;

// Copies of the recipe database in "backups" beside its folder, each checked before it counts and
// thinned out as it ages. Books in one folder share that folder, and each copy records the book
// and the moment it was taken of, so that each book sees only its own. Automatic copies are
// written on a thread of their own with a connection of their own, so that the window never waits
// for one.
class RecipeBackups : public QObject
{
    Q_OBJECT
public:
    enum class State { Usable, Damaged, NotBrewlio };
    struct Backup
    {
        QString file;
        QDateTime taken;
        State state = State::Usable;
        qint64 recipes = 0;
    };
    // How one attempt to back up ended. Damaged means the database itself is damaged, Locked that
    // another program kept it locked for longer than the attempt waited.
    struct Outcome
    {
        enum Kind { Written, Unchanged, Failed, Damaged, Locked };
        Kind kind = Failed;
        QString message;
    };

    static constexpr int NewestKept = 10;
    static constexpr int DaysKept = 30; // the newest backup of each of these days, today's included
    static constexpr int IntervalMs = 60 * 60 * 1000;
    // Long after the window's first paint, so that start-up never shares the machine with a backup.
    static constexpr int FirstDelayMs = 2000;

    explicit RecipeBackups(SqliteRecipeStore &store, QObject *parent = nullptr);
    ~RecipeBackups() override;

    // "backups" beside the database's folder.
    static QString folderFor(const QString &databaseFile);

    // A backup after FirstDelayMs and then every hour, each skipped when nothing changed since the
    // newest one.
    void startAutomatic();
    // One backup on its own thread, unless one is being written or the database is damaged.
    void start();
    bool isRunning() const { return m_thread != nullptr; }
    // Waits for the backup being written, if any, and reports how it went.
    void waitForFinished();

    // This book's backups, newest first by the moment each was taken, in local time; a file of its
    // that is damaged or not a recipe database is listed as such.
    QList<Backup> list() const;
    static QList<Backup> listFor(const QString &databaseFile);
    static std::optional<Backup> newestUsable(const QList<Backup> &newestFirst);
    // Gives the database the backup's content in one step, keeping what it replaces beside it:
    // answers the file of that copy, or nullopt with lastError().
    std::optional<QString> restore(const QString &backupFile);
    QString lastError() const { return m_lastError; }

    // The whole of one backup, on any thread: copy, check, name, and when prune, thin out after.
    static Outcome write(const QString &databaseFile, const QDateTime &now, bool prune);
    // Removes the book's backups that retention pushes out once written, a backup of the book just
    // made, ranks newest; removes nothing when written is none of the book's backups.
    static void thin(const QString &databaseFile, const QString &written);
    // For backups taken at these times, newest first, whether each is kept on the day today.
    static QList<bool> kept(const QList<QDateTime> &newestFirst, const QDate &today);

signals:
    // A backup could not be written, and trying again soon did not help; said once until a backup
    // succeeds again.
    void failed(const QString &message);
    // A backup found the database damaged; from then on nothing is written to it.
    void damaged(const QString &message);
    void finished();

private:
    void finish();
    std::optional<QString> fail(const QString &message);

    SqliteRecipeStore &m_store;
    std::unique_ptr<QThread> m_thread;
    std::shared_ptr<Outcome> m_outcome;
    QTimer m_hourly;
    // Set off by a locked database; tests find it by its name.
    QTimer m_tryAgain;
    BackupFailures m_failures;
    QElapsedTimer m_clock;
    QString m_lastError;
};
