#include "store/recipebackups.h"

#include "platform/database/fileclaim.h"
#include "platform/database/sqlitedatabase.h"
#include "store/sqliterecipestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

namespace {

// Before backups recorded their book, only the default book had any, named in local time.
const QString OldNameFormat = QStringLiteral("'coffee-'yyyy-MM-dd-HHmmss-zzz'.rsd'");
// After the book's name, the moment in UTC: names sort as the moments do, in any time zone.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd-HHmmss-zzz'Z.rsd'");
const qsizetype TimeLength = QStringLiteral("2026-03-31-140509-250Z.rsd").size();
// A copy is written under this suffix and gets its name only once it has passed its check, so
// that a copy cut short never looks like a backup.
const QString PartialSuffix = QStringLiteral(".partial");

QString canonicalPath(const QString &file)
{
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString dataFolder()
{
    return canonicalPath(QDir::cleanPath(SqliteRecipeStore::defaultFile() + QStringLiteral("/../..")));
}

// A book inside Brewlio's data folder by its path in there, so that it keeps its backups when the
// whole folder moves, to a new home or another computer; any other book by its absolute path.
QString bookName(const QString &canonicalFile, const QString &dataFolder)
{
    return canonicalFile.startsWith(dataFolder + QLatin1Char('/')) ? canonicalFile.mid(dataFolder.size() + 1)
                                                                   : canonicalFile;
}

// What the names of a book's backups begin with: the book's own name, cut short where a file
// name could not hold it. The longest name has the suffix of a copy being written, or SQLite's
// "-journal" once the backup is opened as a book; most file systems take 255 bytes.
QString namePrefix(const QString &databaseFile)
{
    constexpr qsizetype MaxNameBytes = 255;
    const qsizetype room = MaxNameBytes - TimeLength - PartialSuffix.size() - 1;
    QString base = QFileInfo(databaseFile).completeBaseName();
    while (QFile::encodeName(base).size() > room)
        base.chop(base.back().isLowSurrogate() ? 2 : 1);
    return base + QLatin1Char('-');
}

// The moment a name's time in UTC stands for, "2026-03-31-140509-250Z.rsd"; invalid when it is
// none. Read in pieces, which costs a tenth of parsing the whole with its format.
QDateTime utcTimeInName(QStringView time)
{
    if (time.size() != TimeLength || time[10] != QLatin1Char('-') || !time.endsWith(u"Z.rsd"))
        return {};
    const QDate date = QDate::fromString(time.first(10), u"yyyy-MM-dd");
    const QTime clock = QTime::fromString(time.sliced(11, 10), u"HHmmss-zzz");
    return date.isValid() && clock.isValid() ? QDateTime(date, clock, Qt::UTC) : QDateTime();
}

// A book as its backups know it: by the name each records, and by the names of their files.
struct Book
{
    explicit Book(const QString &databaseFile) : Book(databaseFile, dataFolder()) { }
    Book(const QString &databaseFile, const QString &dataFolder)
        : file(canonicalPath(databaseFile)),
          fileName(QFileInfo(file).fileName()),
          name(bookName(file, dataFolder)),
          prefix(namePrefix(databaseFile)),
          isDefault(name == bookName(canonicalPath(SqliteRecipeStore::defaultFile()), dataFolder))
    {
    }

    // When a backup of the default book from before the records was taken, as its name says.
    QDateTime takenByOldName(const QString &fileName) const
    {
        return isDefault ? QDateTime::fromString(fileName, OldNameFormat) : QDateTime();
    }
    // Invalid when the name is none of the book's backups' names.
    QDateTime takenByName(const QString &fileName) const
    {
        if (fileName.startsWith(prefix)) {
            const QDateTime utc = utcTimeInName(QStringView(fileName).sliced(prefix.size()));
            if (utc.isValid())
                return utc.toLocalTime();
        }
        return takenByOldName(fileName);
    }
    // Only a link, or a file of the book's own name, can be the book.
    bool isItself(const QFileInfo &entry) const
    {
        return (entry.isSymLink() || entry.fileName() == fileName) && canonicalPath(entry.filePath()) == file;
    }

    QString file;
    QString fileName;
    QString name;
    QString prefix;
    bool isDefault;
};

// Steps to the statement's first row; a failure stays with the database, which tells damage apart.
bool firstRow(SqliteDatabase &db, SqliteStatement &statement)
{
    if (!statement.isValid())
        return false;
    const int code = statement.step();
    db.succeeded(code);
    return code == SQLITE_ROW;
}

// What a file in the backups folder says of the book it was taken of.
struct Record
{
    enum Kind { Recorded, Unrecorded, Unreadable } kind = Unreadable;
    QString book;
    QDateTime taken;
};

// Read as a file that nothing changes, which leaves nothing beside it.
Record recordIn(SqliteDatabase &db, const QString &file)
{
    if (!db.openImmutable(file))
        return {};
    SqliteStatement record = db.prepare("SELECT book, taken FROM BackupOf");
    if (firstRow(db, record) && record.type(1) == SQLITE_INTEGER)
        return {Record::Recorded, record.text(0), QDateTime::fromMSecsSinceEpoch(record.integer(1))};
    return {db.isDamaged() ? Record::Unreadable : Record::Unrecorded, {}, {}};
}

// Written into the copy before its check, which then covers it too.
bool recordBook(SqliteDatabase &copy, const QString &book, const QDateTime &taken)
{
    // A restored book brings along the record of the backup it came from.
    if (!copy.execute("DROP TABLE IF EXISTS BackupOf;"
                      "CREATE TABLE BackupOf(book TEXT NOT NULL, taken INTEGER NOT NULL)"))
        return false;
    SqliteStatement insert = copy.prepare("INSERT INTO BackupOf(book, taken) VALUES(?, ?)");
    insert.bind(1, book);
    insert.bind(2, taken.toMSecsSinceEpoch());
    return copy.run(insert);
}

void sortNewestFirst(QList<RecipeBackups::Backup> &backups)
{
    std::sort(backups.begin(), backups.end(), [](const RecipeBackups::Backup &a, const RecipeBackups::Backup &b) {
        return a.taken != b.taken ? a.taken > b.taken : a.file > b.file;
    });
}

// The files of a backups folder that matter to backups, read once: the databases among which the
// backups are, and the copies being written. Picked out by hand, which spares making patterns
// into expressions and sorting what is sorted later by time.
struct FolderFiles
{
    explicit FolderFiles(const QDir &folder)
    {
        const QString rsd = QStringLiteral(".rsd");
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Unsorted)) {
            if (file.fileName().endsWith(rsd, Qt::CaseInsensitive))
                databases << file;
            if (file.fileName().contains(PartialSuffix, Qt::CaseInsensitive))
                copies << file;
        }
    }

    QFileInfoList databases;
    QFileInfoList copies;
};

// When the file was taken as one of the book's backups: as it records, or when it records nothing,
// as its name claims if it cannot be read or is from before the records. Invalid when it is none of
// the book's. The database is left open on the file when it could be read.
QDateTime takenAsBackupOf(const Book &book, SqliteDatabase &db, const QFileInfo &file)
{
    const Record record = recordIn(db, file.filePath());
    if (record.kind == Record::Recorded)
        return record.book == book.name ? record.taken : QDateTime();
    return record.kind == Record::Unreadable ? book.takenByName(file.fileName()) : book.takenByOldName(file.fileName());
}

// The book's backups among these files, newest first. Counted, with each one's recipes and state;
// else each is Usable.
QList<RecipeBackups::Backup> backupsOf(const Book &book, const QFileInfoList &files, bool counted)
{
    QList<RecipeBackups::Backup> backups;
    for (const QFileInfo &file : files) {
        // A book kept in a folder named backups lies among its own, and once restored it carries
        // the record of the backup it came from.
        if (book.isItself(file))
            continue;
        SqliteDatabase db;
        RecipeBackups::Backup backup{file.filePath(), takenAsBackupOf(book, db, file), RecipeBackups::State::Usable, 0};
        if (!backup.taken.isValid())
            continue;
        SqliteStatement count;
        if (counted && db.isOpen())
            count = db.prepare("SELECT count(*) FROM Items");
        if (firstRow(db, count))
            backup.recipes = count.integer(0);
        else if (counted)
            backup.state
                = db.isOpen() && !db.isDamaged() ? RecipeBackups::State::NotBrewlio : RecipeBackups::State::Damaged;
        backups << backup;
    }
    sortNewestFirst(backups);
    return backups;
}

// The files named as the book's backups, but for the one written, newest first by the time in
// their names.
QList<RecipeBackups::Backup> namedBackupsOf(const Book &book, const QFileInfoList &files, const QString &written)
{
    QList<RecipeBackups::Backup> backups;
    for (const QFileInfo &file : files) {
        const QDateTime taken = book.takenByName(file.fileName());
        if (taken.isValid() && !book.isItself(file) && file.filePath() != written)
            backups << RecipeBackups::Backup{file.filePath(), taken, RecipeBackups::State::Usable, 0};
    }
    sortNewestFirst(backups);
    return backups;
}

// Copies of the book's that a crash cut short. One that another Brewlio is still writing, of this
// book or of one of the same name that shares the folder, is held by its writer.
void removeAbandonedCopies(const QFileInfoList &copies, const Book &book)
{
    for (const QFileInfo &file : copies) {
        const QString name = file.fileName();
        const QString copy = name.left(name.lastIndexOf(PartialSuffix));
        const QString claimed = file.dir().filePath(copy + PartialSuffix);
        if (book.takenByName(copy).isValid() && FileClaim::isAbandoned(claimed))
            QFile::remove(file.filePath());
    }
}

// When the database last changed, as its files tell; a backup carries it as its own time.
QDateTime lastChange(const QString &databaseFile)
{
    const QDateTime file = QFileInfo(databaseFile).lastModified();
    const QDateTime log = QFileInfo(databaseFile + QStringLiteral("-wal")).lastModified();
    return log.isValid() && log > file ? log : file;
}

// Whether one of the book's backups holds the database as it last changed, which its file's time
// tells, so only the records of files of that time are read. Not only the newest by the time it
// was taken: after the clock was set back, those taken before read as newer, and a copy written
// again every hour would push them out one by one.
bool isBackedUp(const Book &book, const QFileInfoList &files, const QDateTime &changed)
{
    QFileInfoList ofThatTime;
    std::copy_if(files.begin(), files.end(), std::back_inserter(ofThatTime),
                 [&changed](const QFileInfo &file) { return file.lastModified() == changed; });
    return !backupsOf(book, ofThatTime, false).isEmpty();
}

// Whether thinning keeps each of these backups, newest first.
QList<bool> keptOf(const QList<RecipeBackups::Backup> &newestFirst)
{
    QList<QDateTime> times;
    for (const RecipeBackups::Backup &backup : newestFirst)
        times << backup.taken;
    return RecipeBackups::kept(times, newestFirst.first().taken.date());
}

// Whether the files of these backups, from the second down to the one at last, are the book's
// backups taken when their names say.
bool namesHoldTrue(const Book &book, const QList<RecipeBackups::Backup> &newestFirst, qsizetype last)
{
    for (qsizetype index = 1; index <= last; ++index) {
        SqliteDatabase db;
        if (takenAsBackupOf(book, db, QFileInfo(newestFirst[index].file)) != newestFirst[index].taken)
            return false;
    }
    return true;
}

// The files that thinning out removes once a backup has been written. That backup ranks first: it
// holds the newest recipes, whatever time the others read after the clock or the time zone
// changed. A file the user named is the user's to remove.
//
// Whether a backup goes depends only on those ranked above it, so the names, which cost nothing to
// read, decide as long as they hold true down to the last backup that goes. A name that does not,
// of a file renamed by hand or of a book of the same name, has the records decide.
QStringList pushedOut(const Book &book, const QFileInfoList &files, const RecipeBackups::Backup &written)
{
    QList<RecipeBackups::Backup> newestFirst = namedBackupsOf(book, files, written.file);
    newestFirst.prepend(written);
    QList<bool> keep = keptOf(newestFirst);
    if (!namesHoldTrue(book, newestFirst, keep.lastIndexOf(false))) {
        QFileInfoList named;
        for (qsizetype index = 1; index < newestFirst.size(); ++index)
            named << QFileInfo(newestFirst[index].file);
        newestFirst = backupsOf(book, named, false);
        newestFirst.prepend(written);
        keep = keptOf(newestFirst);
    }
    QStringList removed;
    for (qsizetype index = 0; index < newestFirst.size(); ++index) {
        if (!keep[index])
            removed << newestFirst[index].file;
    }
    return removed;
}

RecipeBackups::Outcome damagedOrFailed(const SqliteDatabase &db)
{
    const RecipeBackups::Outcome::Kind kind = db.isDamaged() ? RecipeBackups::Outcome::Damaged
        : db.isBusy()                                        ? RecipeBackups::Outcome::Locked
                                                             : RecipeBackups::Outcome::Failed;
    return {kind, db.errorMessage()};
}

// Copies, checks and names one backup, holding the copy until it has its name.
RecipeBackups::Outcome writeCopy(SqliteDatabase &source, const QString &file, const Book &book, const QDateTime &now,
                                 const QDateTime &changed)
{
    const QString partial = file + PartialSuffix;
    FileClaim claim;
    if (!claim.create(partial))
        return {RecipeBackups::Outcome::Failed, claim.errorString()};
    if (!source.copyAndCheck(partial, [&](SqliteDatabase &copy) { return recordBook(copy, book.name, now); })) {
        const RecipeBackups::Outcome failed = damagedOrFailed(source);
        // The copy holds the database's pages as they are: damage in it is most often the
        // database's own, unless the database passes the same check.
        if (failed.kind == RecipeBackups::Outcome::Damaged && source.quickCheck())
            return {RecipeBackups::Outcome::Failed, failed.message};
        return failed;
    }
    QFile verified(partial);
    if (!verified.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)
        || !verified.setFileTime(changed, QFileDevice::FileModificationTime))
        return {RecipeBackups::Outcome::Failed, verified.errorString()};
    verified.close();
    if (!verified.rename(file))
        return {RecipeBackups::Outcome::Failed, verified.errorString()};
    return {RecipeBackups::Outcome::Written, file};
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
    const Book book(databaseFile);
    const FolderFiles files(folder);
    removeAbandonedCopies(files.copies, book);
    const QDateTime changed = lastChange(databaseFile);
    if (isBackedUp(book, files.databases, changed))
        return {Outcome::Unchanged, {}};

    SqliteDatabase source;
    if (!source.openToRead(databaseFile, SqliteRecipeStore::DefaultBusyTimeoutMs))
        return damagedOrFailed(source);
    const QString file = folder.filePath(book.prefix + now.toUTC().toString(TimeFormat));
    const Outcome outcome = writeCopy(source, file, book, now, changed);
    if (outcome.kind != Outcome::Written)
        removeAbandonedCopies(FolderFiles(folder).copies, book);
    else if (prune)
        thin(databaseFile, file);
    return outcome;
}

void RecipeBackups::thin(const QString &databaseFile, const QString &written)
{
    const Book book(databaseFile);
    SqliteDatabase record;
    const Backup newest{written, takenAsBackupOf(book, record, QFileInfo(written)), State::Usable, 0};
    if (!newest.taken.isValid())
        return;
    for (const QString &backup : pushedOut(book, FolderFiles(QDir(folderFor(databaseFile))).databases, newest))
        QFile::remove(backup);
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
    return backupsOf(Book(databaseFile), FolderFiles(QDir(folderFor(databaseFile))).databases, true);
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
    const ::Outcome<QString> kept = m_store.replaceWith(backupFile);
    if (!kept)
        return fail(kept.failure().reason);
    m_lastError.clear();
    return *kept;
}

std::optional<QString> RecipeBackups::fail(const QString &message)
{
    m_lastError = message;
    return std::nullopt;
}
