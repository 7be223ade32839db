#include "store/recipebackups.h"

#include "platform/sqlitedatabase.h"
#include "store/sqliterecipestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <sqlite3.h>

namespace {

const QString NameFormat = QStringLiteral("'coffee-'yyyy-MM-dd-HHmmss-zzz'.rsd'");
const QString NamePattern = QStringLiteral("coffee-*.rsd");
// A copy is written under this suffix and gets its name only once it has passed its check, so
// that a copy cut short never looks like a backup.
const QString PartialSuffix = QStringLiteral(".partial");

// The backups in the folder by their names, newest first, with the times the names give.
QList<std::pair<QString, QDateTime>> backupFiles(const QDir &folder)
{
    QList<std::pair<QString, QDateTime>> files;
    const QStringList names = folder.entryList({NamePattern}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString &name : names) {
        const QDateTime taken = QDateTime::fromString(name, NameFormat);
        if (taken.isValid())
            files.append({folder.filePath(name), taken});
    }
    return files;
}

void removePartialCopies(const QDir &folder)
{
    for (const QString &name : folder.entryList({QLatin1Char('*') + PartialSuffix + QLatin1Char('*')}, QDir::Files))
        QFile::remove(folder.filePath(name));
}

// When the database last changed, as its files tell; a backup carries it as its own time.
QDateTime lastChange(const QString &databaseFile)
{
    const QDateTime file = QFileInfo(databaseFile).lastModified();
    const QDateTime log = QFileInfo(databaseFile + QStringLiteral("-wal")).lastModified();
    return log.isValid() && log > file ? log : file;
}

void thinOut(const QDir &folder, const QDate &today)
{
    const auto files = backupFiles(folder);
    QList<QDateTime> times;
    for (const auto &file : files)
        times << file.second;
    const QList<bool> keep = RecipeBackups::kept(times, today);
    for (qsizetype index = 0; index < files.size(); ++index) {
        if (!keep[index])
            QFile::remove(files[index].first);
    }
}

RecipeBackups::Outcome damagedOrFailed(const SqliteDatabase &db)
{
    const RecipeBackups::Outcome::Kind kind = db.isDamaged() ? RecipeBackups::Outcome::Damaged
        : db.isBusy()                                        ? RecipeBackups::Outcome::Locked
                                                             : RecipeBackups::Outcome::Failed;
    return {kind, db.errorMessage()};
}

} // namespace

RecipeBackups::RecipeBackups(SqliteRecipeStore &store, QObject *parent)
    : QObject(parent), m_store(store), m_tryAgain(this)
{
    connect(&m_hourly, &QTimer::timeout, this, &RecipeBackups::start);
    m_tryAgain.setObjectName(QStringLiteral("tryAgain"));
    m_tryAgain.setSingleShot(true);
    m_tryAgain.setInterval(BackupFailures::TryAgainAfterMs);
    connect(&m_tryAgain, &QTimer::timeout, this, &RecipeBackups::start);
    m_clock.start();
}

RecipeBackups::~RecipeBackups()
{
    if (m_thread)
        m_thread->wait();
}

QString RecipeBackups::folderFor(const QString &databaseFile)
{
    return QDir::cleanPath(QFileInfo(databaseFile).absoluteDir().filePath(QStringLiteral("../backups")));
}

void RecipeBackups::startAutomatic()
{
    m_hourly.start(IntervalMs);
    QTimer::singleShot(FirstDelayMs, this, &RecipeBackups::start);
}

void RecipeBackups::start()
{
    // A damaged database would give no copy that passes its check.
    if (m_thread || m_store.isDamaged())
        return;
    m_tryAgain.stop();
    auto outcome = std::make_shared<Outcome>();
    m_outcome = outcome;
    const QString database = m_store.file();
    m_thread.reset(
        QThread::create([outcome, database] { *outcome = write(database, QDateTime::currentDateTime(), true); }));
    connect(m_thread.get(), &QThread::finished, this, &RecipeBackups::finish);
    // On a busy machine the window, and every other program, come first.
    m_thread->start(QThread::IdlePriority);
}

void RecipeBackups::waitForFinished()
{
    finish();
}

void RecipeBackups::finish()
{
    if (!m_thread)
        return;
    m_thread->wait();
    m_thread.reset();
    const Outcome outcome = *m_outcome;
    if (outcome.kind == Outcome::Damaged) {
        m_store.markDamaged(outcome.message);
        emit damaged(outcome.message);
    } else if (outcome.kind == Outcome::Written || outcome.kind == Outcome::Unchanged) {
        m_failures.succeeded();
    } else {
        const BackupFailures::Verdict verdict = m_failures.failed(outcome.kind == Outcome::Locked, m_clock.elapsed());
        if (verdict == BackupFailures::Verdict::TryAgain)
            m_tryAgain.start();
        else if (verdict == BackupFailures::Verdict::Tell)
            emit failed(outcome.message);
    }
    emit finished();
}

RecipeBackups::Outcome RecipeBackups::write(const QString &databaseFile, const QDateTime &now, bool prune)
{
    const QDir folder(folderFor(databaseFile));
    if (!QDir().mkpath(folder.path()) || !QFileInfo(folder.path()).isWritable())
        return {Outcome::Failed,
                QStringLiteral("%1 is not a folder that can be written to").arg(folder.absolutePath())};
    removePartialCopies(folder);
    const QDateTime changed = lastChange(databaseFile);
    const auto existing = backupFiles(folder);
    if (!existing.isEmpty() && QFileInfo(existing.first().first).lastModified() == changed)
        return {Outcome::Unchanged, {}};

    SqliteDatabase source;
    if (!source.openReadOnly(databaseFile, SqliteRecipeStore::DefaultBusyTimeoutMs))
        return damagedOrFailed(source);
    const QString file = folder.filePath(now.toString(NameFormat));
    const QString partial = file + PartialSuffix;
    if (!source.copyAndCheck(partial)) {
        removePartialCopies(folder);
        const Outcome failed = damagedOrFailed(source);
        // The copy holds the database's pages as they are: damage in it is most often the
        // database's own, unless the database passes the same check.
        if (failed.kind == Outcome::Damaged && source.quickCheck())
            return {Outcome::Failed, failed.message};
        return failed;
    }
    QFile verified(partial);
    if (!verified.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)
        || !verified.setFileTime(changed, QFileDevice::FileModificationTime)) {
        removePartialCopies(folder);
        return {Outcome::Failed, verified.errorString()};
    }
    verified.close();
    if (!verified.rename(file)) {
        removePartialCopies(folder);
        return {Outcome::Failed, verified.errorString()};
    }
    if (prune)
        thinOut(folder, now.date());
    return {Outcome::Written, file};
}

QList<bool> RecipeBackups::kept(const QList<QDateTime> &newestFirst, const QDate &today)
{
    QList<bool> keep;
    QSet<QDate> daysKept;
    for (const QDateTime &taken : newestFirst) {
        const QDate day = taken.date();
        const bool newestOfRecentDay = day > today.addDays(-DaysKept) && day <= today && !daysKept.contains(day);
        if (newestOfRecentDay)
            daysKept.insert(day);
        keep << (keep.size() < NewestKept || newestOfRecentDay);
    }
    return keep;
}

QList<RecipeBackups::Backup> RecipeBackups::list() const
{
    return listFor(m_store.file());
}

QList<RecipeBackups::Backup> RecipeBackups::listFor(const QString &databaseFile)
{
    QList<Backup> backups;
    for (const auto &[file, taken] : backupFiles(QDir(folderFor(databaseFile)))) {
        Backup backup{file, taken, State::Usable, 0};
        SqliteDatabase db;
        SqliteStatement count;
        if (db.openReadOnly(file))
            count = db.prepare("SELECT count(*) FROM Items");
        if (count.isValid() && count.step() == SQLITE_ROW)
            backup.recipes = count.integer(0);
        else
            backup.state = db.isOpen() && !db.isDamaged() ? State::NotBrewlio : State::Damaged;
        backups << backup;
    }
    return backups;
}

std::optional<RecipeBackups::Backup> RecipeBackups::newestUsable(const QList<Backup> &newestFirst)
{
    for (const Backup &backup : newestFirst) {
        if (backup.state == State::Usable)
            return backup;
    }
    return std::nullopt;
}

std::optional<QString> RecipeBackups::restore(const QString &backupFile)
{
    waitForFinished();
    SqliteDatabase backup;
    if (!backup.openReadOnly(backupFile) || !backup.quickCheck())
        return fail(backup.errorMessage());
    if (!backup.prepare("SELECT count(*) FROM Items").isValid())
        return fail(QStringLiteral("%1 is not a recipe database").arg(backupFile));
    backup.close();
    const std::optional<QString> kept = m_store.replaceWith(backupFile);
    if (!kept)
        return fail(m_store.lastError());
    m_lastError.clear();
    return kept;
}

std::optional<QString> RecipeBackups::fail(const QString &message)
{
    m_lastError = message;
    return std::nullopt;
}
