#include "platform/database/sqlitedatabase.h"
#include "store/backupfailures.h"
#include "store/recipebackups.h"
#include "store/sqliterecipestore.h"
#include "support/damageddatabase.h"
#include "support/filebytes.h"
#include "support/filesizelimit.h"
#include "support/oddrecipes.h"
#include "support/shortbusytimeout.h"
#include "support/sqlitefixture.h"
#include "support/testdatahome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Backups of the recipe database: written, checked, skipped, thinned out, listed and restored.
class RecipeBackupsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void retention_data();
    void retention();
    void newestBackupStaysAcrossATimeZoneChange();
    void backupJustWrittenStays_data();
    void backupJustWrittenStays();
    void backupsBelongToTheirBook_data();
    void backupsBelongToTheirBook();
    void eachBookIsThinnedOnItsOwn_data();
    void eachBookIsThinnedOnItsOwn();
    void defaultBookKeepsItsBackupsWhenTheDataFolderMoves();
    void oddBookNames_data();
    void oddBookNames();
    void backupsNamedByHandAreNeverThinned();
    void bookInItsOwnBackupsFolderIsNoBackup();
    void twoWritersAtOnce_data();
    void twoWritersAtOnce();
    void nothingIsLeftBesideABackup_data();
    void nothingIsLeftBesideABackup();
    void backupIsAVerifiedCopy();
    void noBackupWithoutAChange();
    void backupRunsOffTheCallersThread();
    void automaticBackupWaitsForStartUpToEnd();
    void backupThatCannotBeWritten_data();
    void backupThatCannotBeWritten();
    void failuresTold_data();
    void failuresTold();
    void failureIsToldAgainAfterASuccess();
    void lockedDatabaseIsTriedAgainQuietly();
    void damagedDatabaseIsReported();
    void listShowsWhatEachFileIs();
    void restoreKeepsWhatItReplaces_data();
    void restoreKeepsWhatItReplaces();
    void restoreRefusesABadBackup_data();
    void restoreRefusesABadBackup();
    void restoreOnAFullDisk_data();
    void restoreOnAFullDisk();
    void backupAfterAnotherProgramCrashedWriting();
    void restoreOfABookReachedThroughALink_data();
    void restoreOfABookReachedThroughALink();

private:
    QString backupsFolder() const { return RecipeBackups::folderFor(m_home->databaseFile()); }
    QStringList backupFolderEntries() const
    {
        return QDir(backupsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    RecipeBackups::Outcome writeBackup(const QDateTime &now = QDateTime::currentDateTime())
    {
        return RecipeBackups::write(m_home->databaseFile(), now, true);
    }
    // Makes the next change visible in the file's time however fast it comes.
    void change(const QString &sql)
    {
        QTest::qWait(10);
        QVERIFY(SqliteFixture::exec(m_home->databaseFile(), sql));
    }
    // A book beside the default one, by its path in the test's home.
    QString book(const QString &path) const { return QDir(m_home->path()).filePath(path); }
    QString makeBook(const QString &path) const
    {
        const QString file = book(path);
        QTest::qVerify(QDir().mkpath(QFileInfo(file).path()) && SqliteFixture::exec(file, OddRecipes::sql()),
                       "makeBook", qPrintable(file), __FILE__, __LINE__);
        return file;
    }

    std::unique_ptr<TestDataHome> m_home;
    std::unique_ptr<SqliteRecipeStore> m_store;
};

namespace {

QList<QVariantList> exactRows(const QString &file)
{
    return OddRecipes::otherRowsExactly(file, 0);
}

bool integrityOk(const QString &file)
{
    return SqliteFixture::rows(file, QStringLiteral("PRAGMA integrity_check"))
        == QList<QVariantList>{{QStringLiteral("ok")}};
}

// A new time on the file counts as a change: the next backup writes a whole copy.
bool markChanged(const QString &file, int step)
{
    QFile database(file);
    return database.open(QIODevice::ReadWrite)
        && database.setFileTime(QDateTime::currentDateTime().addSecs(step), QFileDevice::FileModificationTime);
}

// The process's local time zone, as TZ sets it for a new process, while this lives.
class LocalTimeZone
{
public:
    explicit LocalTimeZone(const QByteArray &zone) : m_previous(qgetenv("TZ")) { set(zone); }
    ~LocalTimeZone() { set(m_previous); }
    LocalTimeZone(const LocalTimeZone &) = delete;
    LocalTimeZone &operator=(const LocalTimeZone &) = delete;

private:
    static void set(const QByteArray &zone)
    {
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
    }

    QByteArray m_previous;
};

} // namespace

void RecipeBackupsTest::init()
{
    m_home = std::make_unique<TestDataHome>();
    m_home->makeDatabaseFolder();
    QVERIFY(SqliteFixture::exec(m_home->databaseFile(), OddRecipes::sql()));
    m_store = std::make_unique<SqliteRecipeStore>(ShortBusyTimeoutMs);
    QVERIFY(m_store->open(m_home->databaseFile()));
}

void RecipeBackupsTest::cleanup()
{
    m_store.reset();
    m_home.reset();
}

void RecipeBackupsTest::retention_data()
{
    QTest::addColumn<QStringList>("taken"); // newest first, "day hour" with days counted back from today
    QTest::addColumn<QString>("kept"); // one letter per backup: k kept, - removed
    QTest::newRow("ten or fewer, all today") << QStringList(10, QStringLiteral("0 12")) << "kkkkkkkkkk";
    QTest::newRow("eleventh of today goes") << QStringList(11, QStringLiteral("0 12")) << "kkkkkkkkkk-";
    QTest::newRow("newest of an older day stays") << (QStringList(10, QStringLiteral("0 12")) << "3 18"
                                                                                              << "3 09"
                                                                                              << "4 20")
                                                  << "kkkkkkkkkkk-k";
    QTest::newRow("last of the thirty days stays, the day before goes")
        << (QStringList(10, QStringLiteral("0 12")) << "29 23"
                                                    << "30 23")
        << "kkkkkkkkkkk-";
    QTest::newRow("old ones among the ten newest stay") << QStringList{"40 1", "50 1", "60 1"} << "kkk";
}

void RecipeBackupsTest::retention()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, kept);
    const QDate today(2026, 3, 31);
    QList<QDateTime> times;
    for (const QString &time : taken)
        times << QDateTime(today.addDays(-time.section(QLatin1Char(' '), 0, 0).toInt()),
                           QTime(time.section(QLatin1Char(' '), 1, 1).toInt(), 0));
    QString actual;
    for (bool keep : RecipeBackups::kept(times, today))
        actual += keep ? QLatin1Char('k') : QLatin1Char('-');
    QCOMPARE(actual, kept);
}

// Ten backups under a clock three hours ahead of UTC, then one under UTC: the last is the newest,
// though its local time reads earlier.
void RecipeBackupsTest::newestBackupStaysAcrossATimeZoneChange()
{
    const QDate day(2026, 3, 31);
    {
        const LocalTimeZone ahead("Etc/GMT-3");
        for (int minute = 0; minute < 10; ++minute) {
            QVERIFY(markChanged(m_home->databaseFile(), minute));
            QCOMPARE(writeBackup(QDateTime(day, QTime(12, minute))).kind, RecipeBackups::Outcome::Written);
        }
    }
    QString newest;
    {
        const LocalTimeZone utc("UTC");
        QVERIFY(markChanged(m_home->databaseFile(), 10));
        const RecipeBackups::Outcome outcome = writeBackup(QDateTime(day, QTime(9, 30)));
        QCOMPARE(outcome.kind, RecipeBackups::Outcome::Written);
        newest = outcome.message;
        QVERIFY(QFile::exists(newest));
    }
    const LocalTimeZone ahead("Etc/GMT-3");
    const QList<RecipeBackups::Backup> listed = RecipeBackups(*m_store).list();
    // The oldest made way for it.
    QCOMPARE(listed.size(), 10);
    QCOMPARE(listed.first().file, newest);
    // Shown in the local time of the listing, whatever the clock read when each was taken.
    QCOMPARE(listed.first().taken.toString(QStringLiteral("HH:mm")), QStringLiteral("12:30"));
    QCOMPARE(listed.last().taken.toString(QStringLiteral("HH:mm")), QStringLiteral("12:01"));
}

void RecipeBackupsTest::backupJustWrittenStays_data()
{
    QTest::addColumn<bool>("oldNames"); // the ten earlier ones named in local time, as before the records
    QTest::newRow("the clock was set back") << false;
    QTest::newRow("names from before the records, made in a zone further east") << true;
}

// Ten backups that read as later than the clock now says: the one written now holds the newest
// recipes all the same, and no copy of it is written again while they stay as they are, each of
// which would push out another of the ten.
void RecipeBackupsTest::backupJustWrittenStays()
{
    QFETCH(bool, oldNames);
    const LocalTimeZone utc("UTC");
    const QDate day(2026, 3, 31);
    QVERIFY(QDir().mkpath(backupsFolder()));
    for (int minute = 0; minute < 10; ++minute) {
        const QDateTime taken(day, QTime(12, minute));
        if (oldNames) {
            QVERIFY(QFile::copy(m_home->databaseFile(),
                                QDir(backupsFolder())
                                    .filePath(taken.toString(QStringLiteral("'coffee-'yyyy-MM-dd-HHmmss-zzz'.rsd'")))));
        } else {
            QVERIFY(markChanged(m_home->databaseFile(), minute));
            QCOMPARE(writeBackup(taken).kind, RecipeBackups::Outcome::Written);
        }
    }
    QVERIFY(markChanged(m_home->databaseFile(), 10));
    const RecipeBackups::Outcome outcome = writeBackup(QDateTime(day, QTime(9, 30)));
    QCOMPARE(outcome.kind, RecipeBackups::Outcome::Written);
    QVERIFY(QFile::exists(outcome.message));
    QCOMPARE(writeBackup(QDateTime(day, QTime(10, 30))).kind, RecipeBackups::Outcome::Unchanged);
    // The earliest of the ten made way for it.
    QCOMPARE(RecipeBackups(*m_store).list().size(), RecipeBackups::NewestKept);
}

void RecipeBackupsTest::backupsBelongToTheirBook_data()
{
    // Books by their paths in the home: the default book shares its backups folder with
    // brewlio/db/north.rsd, and the three in bar/books share bar/backups.
    QTest::addColumn<QString>("takenOf"); // a book; "old copy": of the default book, as before backups named theirs
    QTest::addColumn<QString>("placedAs"); // moved or renamed by hand; empty: where it was written
    QTest::addColumn<QStringList>("listedFor");
    const QString north = QStringLiteral("bar/books/north.rsd");
    const QString south = QStringLiteral("bar/books/south.rsd");
    const QString coffee = QStringLiteral("brewlio/db/coffee.rsd");
    const QString dataNorth = QStringLiteral("brewlio/db/north.rsd");
    QTest::newRow("a book's own") << north << QString() << QStringList{north};
    QTest::newRow("another book's in the default book's folder") << dataNorth << QString() << QStringList{dataNorth};
    QTest::newRow("renamed by hand") << north << "bar/backups/my copy.rsd" << QStringList{north};
    QTest::newRow("renamed as another book's")
        << south << "bar/backups/north-2026-03-31-120000-000Z.rsd" << QStringList{south};
    QTest::newRow("moved beside a book of the same name")
        << north << "brewlio/backups/north-2026-03-31-120000-000Z.rsd" << QStringList();
    QTest::newRow("the default book's, moved beside another coffee.rsd")
        << coffee << "bar/backups/coffee-2026-03-31-120000-000Z.rsd" << QStringList();
    QTest::newRow("old copy of the default book")
        << "old copy"
        << "brewlio/backups/coffee-2026-03-31-120000-000.rsd" << QStringList{coffee};
    QTest::newRow("old copy beside another coffee.rsd")
        << "old copy"
        << "bar/backups/coffee-2026-03-31-120000-000.rsd" << QStringList();
    QTest::newRow("damaged, named as a book's") << "damaged"
                                                << "bar/backups/north-2026-03-31-120000-000Z.rsd" << QStringList{north};
}

// Listed, and so offered for restore, only for the book it was taken of.
void RecipeBackupsTest::backupsBelongToTheirBook()
{
    QFETCH(QString, takenOf);
    QFETCH(QString, placedAs);
    QFETCH(QStringList, listedFor);
    const QStringList books{QStringLiteral("brewlio/db/coffee.rsd"), QStringLiteral("brewlio/db/north.rsd"),
                            QStringLiteral("bar/books/north.rsd"), QStringLiteral("bar/books/south.rsd"),
                            QStringLiteral("bar/books/coffee.rsd")};
    for (const QString &path : books.mid(1))
        makeBook(path);
    QString file = book(placedAs);
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    if (takenOf == QLatin1String("old copy")) {
        QVERIFY(QFile::copy(m_home->databaseFile(), file));
    } else if (takenOf == QLatin1String("damaged")) {
        QVERIFY(writeFileBytes(file, "Not SQLite at all"));
    } else {
        const RecipeBackups::Outcome outcome
            = RecipeBackups::write(book(takenOf), QDateTime(QDate(2026, 3, 31), QTime(9, 0)), true);
        QCOMPARE(outcome.kind, RecipeBackups::Outcome::Written);
        if (placedAs.isEmpty())
            file = outcome.message;
        else
            QVERIFY(QFile::rename(outcome.message, file));
    }

    QStringList listing;
    for (const QString &path : books) {
        for (const RecipeBackups::Backup &backup : RecipeBackups::listFor(book(path))) {
            if (backup.file == file)
                listing << path;
        }
    }
    QCOMPARE(listing, listedFor);
}

void RecipeBackupsTest::eachBookIsThinnedOnItsOwn_data()
{
    QTest::addColumn<QString>("other"); // beside bar/books/north.rsd, with its backups in bar/backups
    QTest::newRow("a book of another name") << "bar/books/south.rsd";
    // Its backups have names that north's could have.
    QTest::newRow("a book of the same name") << "bar/other/north.rsd";
}

// The ten newest of one book are not pushed out by the backups of another in the same folder, nor
// when thinning out is asked to rank the other's newest first.
void RecipeBackupsTest::eachBookIsThinnedOnItsOwn()
{
    QFETCH(QString, other);
    const QString north = makeBook(QStringLiteral("bar/books/north.rsd"));
    const QString neighbour = makeBook(other);
    const QDateTime noon(QDate(2026, 3, 31), QTime(12, 0));
    QString neighbours;
    for (int step = 0; step < 13; ++step) {
        const QString &file = step < 10 ? north : neighbour;
        QVERIFY(markChanged(file, step));
        const RecipeBackups::Outcome outcome = RecipeBackups::write(file, noon.addSecs(step * 60), true);
        QCOMPARE(outcome.kind, RecipeBackups::Outcome::Written);
        neighbours = outcome.message;
    }
    RecipeBackups::thin(north, neighbours);
    QCOMPARE(RecipeBackups::listFor(north).size(), 10);
    QCOMPARE(RecipeBackups::listFor(neighbour).size(), 3);
}

// A new home, or a copy of the data folder on another computer: the default book is still the same.
void RecipeBackupsTest::defaultBookKeepsItsBackupsWhenTheDataFolderMoves()
{
    QCOMPARE(writeBackup().kind, RecipeBackups::Outcome::Written);
    m_store.reset();
    const TestDataHome moved;
    QVERIFY(QDir().rename(QDir(m_home->path()).filePath(QStringLiteral("brewlio")),
                          QDir(moved.path()).filePath(QStringLiteral("brewlio"))));
    const auto backups = RecipeBackups::listFor(moved.databaseFile());
    QCOMPARE(backups.size(), 1);
    QCOMPARE(backups.first().state, RecipeBackups::State::Usable);
}

void RecipeBackupsTest::oddBookNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("backupName"); // as the backup's name begins
    QTest::newRow("spaces and signs a URI would take") << "North bar #2 ?%20 100%"
                                                       << "North bar #2 ?%20 100%-";
    QTest::newRow("unicode") << "Café Zürich ☕ قهوة"
                             << "Café Zürich ☕ قهوة-";
    QTest::newRow("a backup's time in it") << "coffee-2026-03-31-120000-000Z"
                                           << "coffee-2026-03-31-120000-000Z-";
    // 222 bytes: with the time and the suffix of a copy being written, more than a name can hold.
    QTest::newRow("longest name") << QString(74, QChar(0x5496)) << QString(73, QChar(0x5496)) + QLatin1Char('-');
}

// Each book is backed up, and sees its backup, whatever its name.
void RecipeBackupsTest::oddBookNames()
{
    QFETCH(QString, name);
    QFETCH(QString, backupName);
    const QString file = makeBook(QStringLiteral("bar/books/%1.rsd").arg(name));
    const RecipeBackups::Outcome outcome = RecipeBackups::write(file, QDateTime::currentDateTime(), true);
    QCOMPARE(outcome.kind, RecipeBackups::Outcome::Written);
    QVERIFY2(QFileInfo(outcome.message).fileName().startsWith(backupName), qPrintable(outcome.message));
    const QList<RecipeBackups::Backup> listed = RecipeBackups::listFor(file);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().file, outcome.message);
    QCOMPARE(listed.first().recipes, qint64(OddRecipes::recipes().size()));
    QCOMPARE(QDir(RecipeBackups::folderFor(file)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QFileInfo(outcome.message).fileName()});
}

// A copy the user named to keep it, among backups that are thinned out around it.
void RecipeBackupsTest::backupsNamedByHandAreNeverThinned()
{
    const QDateTime monthAgo = QDateTime::currentDateTime().addDays(-40);
    const RecipeBackups::Outcome old = writeBackup(monthAgo);
    QCOMPARE(old.kind, RecipeBackups::Outcome::Written);
    const QString kept = QDir(backupsFolder()).filePath(QStringLiteral("before the new menu.rsd"));
    QVERIFY(QFile::copy(old.message, kept));
    for (int step = 1; step <= RecipeBackups::NewestKept; ++step) {
        QVERIFY(markChanged(m_home->databaseFile(), step));
        QCOMPARE(writeBackup(QDateTime::currentDateTime().addSecs(step)).kind, RecipeBackups::Outcome::Written);
    }
    QVERIFY(!QFile::exists(old.message));
    QVERIFY(QFile::exists(kept));
    const QList<RecipeBackups::Backup> listed = RecipeBackups(*m_store).list();
    QCOMPARE(listed.size(), RecipeBackups::NewestKept + 1);
    QCOMPARE(listed.last().file, kept);
}

// A book kept in a folder named backups lies among its own backups; once restored, it carries the
// record of the backup it came from.
void RecipeBackupsTest::bookInItsOwnBackupsFolderIsNoBackup()
{
    const QString file = makeBook(QStringLiteral("usb/backups/bar.rsd"));
    QCOMPARE(RecipeBackups::folderFor(file), QFileInfo(file).absolutePath());
    const RecipeBackups::Outcome old = RecipeBackups::write(file, QDateTime::currentDateTime().addDays(-40), true);
    QCOMPARE(old.kind, RecipeBackups::Outcome::Written);
    QVERIFY(QFile::remove(file) && QFile::copy(old.message, file));
    for (int step = 1; step <= RecipeBackups::NewestKept; ++step) {
        QVERIFY(markChanged(file, step));
        QCOMPARE(RecipeBackups::write(file, QDateTime::currentDateTime().addSecs(step), true).kind,
                 RecipeBackups::Outcome::Written);
    }
    QVERIFY(QFile::exists(file));
    for (const RecipeBackups::Backup &backup : RecipeBackups::listFor(file))
        QVERIFY(backup.file != file);
}

void RecipeBackupsTest::twoWritersAtOnce_data()
{
    QTest::addColumn<QString>("other"); // the book of the second backup; empty: the same book
    QTest::newRow("two windows on one book") << QString();
    QTest::newRow("a book of the same name beside it") << "brewlio/other/coffee.rsd";
}

// A second Brewlio begins a backup while the first is still writing its copy: each leaves the
// other's copy alone, and both are written.
void RecipeBackupsTest::twoWritersAtOnce()
{
    QFETCH(QString, other);
    // Large enough that the first copy takes a while.
    change(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<500) "
                          "INSERT INTO Items(category, name, preparation) "
                          "SELECT 'Alcoholic', 'Recipe '||i, hex(randomblob(20000)) FROM n"));
    const QString second = other.isEmpty() ? m_home->databaseFile() : makeBook(other);
    QCOMPARE(RecipeBackups::folderFor(second), backupsFolder());
    const QDateTime now = QDateTime::currentDateTime();
    RecipeBackups::Outcome first;
    const std::unique_ptr<QThread> writer(
        QThread::create([&] { first = RecipeBackups::write(m_home->databaseFile(), now, false); }));
    writer->start();
    const QDir folder(backupsFolder());
    while (folder.entryList({QStringLiteral("*.partial")}, QDir::Files).isEmpty() && !writer->isFinished()) { }
    const RecipeBackups::Outcome outcome = RecipeBackups::write(second, now.addMSecs(1), false);
    writer->wait();
    QVERIFY2(first.kind == RecipeBackups::Outcome::Written, qPrintable(first.message));
    QVERIFY2(outcome.kind == RecipeBackups::Outcome::Written, qPrintable(outcome.message));
}

void RecipeBackupsTest::nothingIsLeftBesideABackup_data()
{
    QTest::addColumn<bool>("written"); // by this program; else an older backup in WAL mode
    QTest::newRow("backup of a book in WAL mode") << true;
    QTest::newRow("older backup in WAL mode") << false;
}

// Another program put the book in WAL mode; a backup is one file all the same, and looking at the
// backups leaves nothing beside them.
void RecipeBackupsTest::nothingIsLeftBesideABackup()
{
    QFETCH(bool, written);
    QVERIFY(SqliteFixture::exec(m_home->databaseFile(), QStringLiteral("PRAGMA journal_mode=WAL")));
    QString file;
    if (written) {
        const RecipeBackups::Outcome outcome = writeBackup();
        QCOMPARE(outcome.kind, RecipeBackups::Outcome::Written);
        file = outcome.message;
        // Bytes 18 and 19 of the header: 1 for a rollback journal, 2 for WAL.
        QCOMPARE(fileBytes(file).mid(18, 2), QByteArray("\x01\x01"));
    } else {
        file = QDir(backupsFolder()).filePath(QStringLiteral("coffee-2026-03-31-090000-000.rsd"));
        QVERIFY(QDir().mkpath(backupsFolder()));
        QVERIFY(SqliteFixture::exec(file, QStringLiteral("PRAGMA journal_mode=WAL;") + OddRecipes::sql()));
    }
    QCOMPARE(backupFolderEntries(), QStringList{QFileInfo(file).fileName()});
    const QList<RecipeBackups::Backup> listed = RecipeBackups(*m_store).list();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().recipes, qint64(OddRecipes::recipes().size()));
    QCOMPARE(backupFolderEntries(), QStringList{QFileInfo(file).fileName()});
}

void RecipeBackupsTest::backupIsAVerifiedCopy()
{
    const RecipeBackups::Outcome outcome
        = writeBackup(QDateTime(QDate(2026, 3, 31), QTime(14, 5, 9, 250), Qt::UTC).toLocalTime());
    QCOMPARE(outcome.kind, RecipeBackups::Outcome::Written);
    QCOMPARE(backupFolderEntries(), QStringList{QStringLiteral("coffee-2026-03-31-140509-250Z.rsd")});
    const QString backup = QDir(backupsFolder()).filePath(backupFolderEntries().first());
    QCOMPARE(outcome.message, backup);
    QCOMPARE(exactRows(backup), exactRows(m_home->databaseFile()));
    QVERIFY(integrityOk(backup));
}

void RecipeBackupsTest::noBackupWithoutAChange()
{
    QCOMPARE(writeBackup().kind, RecipeBackups::Outcome::Written);
    QCOMPARE(writeBackup().kind, RecipeBackups::Outcome::Unchanged);
    QCOMPARE(backupFolderEntries().size(), 1);
    change(QStringLiteral("UPDATE Items SET name='Changed' WHERE id=5"));
    QCOMPARE(writeBackup().kind, RecipeBackups::Outcome::Written);
    QCOMPARE(backupFolderEntries().size(), 2);
    QCOMPARE(writeBackup().kind, RecipeBackups::Outcome::Unchanged);
}

void RecipeBackupsTest::backupRunsOffTheCallersThread()
{
    RecipeBackups backups(*m_store);
    QSignalSpy finished(&backups, &RecipeBackups::finished);
    QSignalSpy failed(&backups, &RecipeBackups::failed);
    // The caller holds a lock that keeps every reader out: a backup on its thread could only
    // wait for it in vain, then fail.
    SqliteDatabase caller;
    QVERIFY(caller.open(m_home->databaseFile(), 0));
    QVERIFY(caller.execute("BEGIN EXCLUSIVE"));
    backups.start();
    QVERIFY(backups.isRunning());
    QVERIFY(caller.execute("COMMIT"));
    QVERIFY(finished.wait(30000));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(backups.list().size(), 1);
    QCOMPARE(backups.list().first().recipes, qint64(OddRecipes::recipes().size()));
}

void RecipeBackupsTest::automaticBackupWaitsForStartUpToEnd()
{
    RecipeBackups backups(*m_store);
    QSignalSpy finished(&backups, &RecipeBackups::finished);
    QElapsedTimer sinceStart;
    sinceStart.start();
    backups.startAutomatic();
    QVERIFY(!backups.isRunning());
    QVERIFY(finished.wait(RecipeBackups::FirstDelayMs + 30000));
    // A coarse timer, as Qt makes one for seconds, may fire up to 5% early.
    QVERIFY(sinceStart.elapsed() >= RecipeBackups::FirstDelayMs * 95 / 100);
    QCOMPARE(backups.list().size(), 1);
}

void RecipeBackupsTest::backupThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("backups folder is a file") << "file"
                                              << "is not a folder that can be written to";
    QTest::newRow("full disk") << "full"
                               << "disk I/O error";
}

// A clear message, nothing left half-written, the recipes untouched.
void RecipeBackupsTest::backupThatCannotBeWritten()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const QList<QVariantList> before = exactRows(m_home->databaseFile());
    RecipeBackups::Outcome outcome;
    if (fault == QLatin1String("file")) {
        QVERIFY(writeFileBytes(backupsFolder(), "not a folder"));
        outcome = writeBackup();
        QCOMPARE(fileBytes(backupsFolder()), QByteArray("not a folder"));
    } else {
        QVERIFY(QDir().mkpath(backupsFolder()));
        const FileSizeLimit limit(QFileInfo(m_home->databaseFile()).size() / 2);
        outcome = writeBackup();
        QCOMPARE(backupFolderEntries(), QStringList());
    }
    QCOMPARE(outcome.kind, RecipeBackups::Outcome::Failed);
    QVERIFY2(outcome.message.contains(message), qPrintable(outcome.message));
    QCOMPARE(exactRows(m_home->databaseFile()), before);
    QVERIFY(!m_store->isDamaged());
}

void RecipeBackupsTest::failuresTold_data()
{
    QTest::addColumn<QString>("outcomes"); // ok, locked or failed, each at the second it came
    QTest::addColumn<QString>("verdicts"); // one letter each: . quiet, r tried again, t told
    QTest::newRow("locked, then written") << "locked@0 locked@10 ok@20"
                                          << "rr.";
    QTest::newRow("locked for a minute") << "locked@0 locked@30 locked@59 locked@60"
                                         << "rrrt";
    QTest::newRow("locked for a minute again, not told again") << "locked@0 locked@60 locked@3600 locked@3660"
                                                               << "rtr.";
    QTest::newRow("a success in between starts the minute anew") << "locked@0 ok@10 locked@50 locked@100 locked@110"
                                                                 << "r.rrt";
    QTest::newRow("failure while locked is told at once") << "locked@0 failed@10"
                                                          << "rt";
    QTest::newRow("the same failure again") << "failed@0 failed@3600"
                                            << "t.";
    QTest::newRow("failure, success, another failure") << "failed@0 ok@3600 failed@7200"
                                                       << "t.t";
}

void RecipeBackupsTest::failuresTold()
{
    QFETCH(QString, outcomes);
    QFETCH(QString, verdicts);
    BackupFailures failures;
    QString actual;
    for (const QString &outcome : outcomes.split(QLatin1Char(' '))) {
        const QString kind = outcome.section(QLatin1Char('@'), 0, 0);
        const qint64 atMs = outcome.section(QLatin1Char('@'), 1).toLongLong() * 1000;
        if (kind == QLatin1String("ok")) {
            failures.succeeded();
            actual += QLatin1Char('.');
            continue;
        }
        const BackupFailures::Verdict verdict = failures.failed(kind == QLatin1String("locked"), atMs);
        actual += verdict == BackupFailures::Verdict::Tell ? QLatin1Char('t')
            : verdict == BackupFailures::Verdict::TryAgain ? QLatin1Char('r')
                                                           : QLatin1Char('.');
    }
    QCOMPARE(actual, verdicts);
}

// Told once however often it fails, then again when it fails after a backup was written.
void RecipeBackupsTest::failureIsToldAgainAfterASuccess()
{
    QVERIFY(writeFileBytes(backupsFolder(), "not a folder"));
    RecipeBackups backups(*m_store);
    QSignalSpy failed(&backups, &RecipeBackups::failed);
    const auto attempt = [&backups] {
        backups.start();
        backups.waitForFinished();
    };
    attempt();
    attempt();
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.first().first().toString().contains(backupsFolder()));
    QVERIFY(QFile::remove(backupsFolder()));
    attempt();
    QCOMPARE(backups.list().size(), 1);
    QVERIFY(QDir(backupsFolder()).removeRecursively());
    QVERIFY(writeFileBytes(backupsFolder(), "not a folder"));
    attempt();
    QCOMPARE(failed.size(), 2);
    QVERIFY(!backups.findChild<QTimer *>(QStringLiteral("tryAgain"))->isActive());
}

// Another program keeps every reader out for longer than a backup waits.
void RecipeBackupsTest::lockedDatabaseIsTriedAgainQuietly()
{
    RecipeBackups backups(*m_store);
    QTimer *tryAgain = backups.findChild<QTimer *>(QStringLiteral("tryAgain"));
    QVERIFY(tryAgain);
    tryAgain->setInterval(100);
    QSignalSpy finished(&backups, &RecipeBackups::finished);
    QSignalSpy failed(&backups, &RecipeBackups::failed);
    auto lock = std::make_unique<SqliteFixture::OpenTransaction>(m_home->databaseFile(), "BEGIN EXCLUSIVE");
    QVERIFY(lock->held());
    backups.start();
    QVERIFY(finished.wait(30000));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(backups.list().size(), 0);
    QVERIFY(tryAgain->isActive());
    lock.reset();
    QVERIFY(finished.wait(30000));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(backups.list().size(), 1);
}

// The check of the copy finds the damage; the database is then left alone.
void RecipeBackupsTest::damagedDatabaseIsReported()
{
    const QString damaged = QDir(m_home->path()).filePath(QStringLiteral("damaged/brewlio/db/coffee.rsd"));
    QVERIFY(QDir().mkpath(QFileInfo(damaged).path()));
    QVERIFY(makeDamagedDatabase(damaged));
    SqliteRecipeStore store(ShortBusyTimeoutMs);
    QVERIFY(store.open(damaged));
    const QByteArray before = fileBytes(damaged);
    RecipeBackups backups(store);
    QSignalSpy reported(&backups, &RecipeBackups::damaged);
    backups.start();
    backups.waitForFinished();

    QCOMPARE(reported.size(), 1);
    // SQLite's own words: a failing check reads "malformed", a finding names the page.
    const QString message = reported.first().first().toString();
    QVERIFY2(message.contains(QLatin1String("malformed")) || message.contains(QLatin1String("Page ")),
             qPrintable(message));
    QVERIFY(store.isDamaged());
    QVERIFY(!store.add(Recipe{0, QStringLiteral("Alcoholic"), QStringLiteral("New"), {}, {}, {}}));
    QCOMPARE(fileBytes(damaged), before);
    QCOMPARE(QDir(RecipeBackups::folderFor(damaged)).entryList(QDir::Files), QStringList());
}

void RecipeBackupsTest::listShowsWhatEachFileIs()
{
    QCOMPARE(writeBackup(QDateTime(QDate(2026, 3, 30), QTime(9, 0))).kind, RecipeBackups::Outcome::Written);
    const QDir folder(backupsFolder());
    QVERIFY(writeFileBytes(folder.filePath(QStringLiteral("coffee-2026-03-31-090000-000.rsd")), "Not SQLite at all"));
    QVERIFY(SqliteFixture::exec(folder.filePath(QStringLiteral("coffee-2026-03-31-100000-000.rsd")),
                                QStringLiteral("CREATE TABLE Other(x)")));
    QVERIFY(writeFileBytes(folder.filePath(QStringLiteral("coffee-2026-03-31-110000-000.rsd.partial")), "cut short"));
    QVERIFY(writeFileBytes(folder.filePath(QStringLiteral("notes.txt")), "the user's own"));

    QStringList listed;
    for (const RecipeBackups::Backup &backup : RecipeBackups(*m_store).list())
        listed << QStringLiteral("%1 %2 %3")
                      .arg(backup.taken.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                      .arg(int(backup.state))
                      .arg(backup.recipes);
    QCOMPARE(listed,
             (QStringList{QStringLiteral("2026-03-31 10:00 2 0"), QStringLiteral("2026-03-31 09:00 1 0"),
                          QStringLiteral("2026-03-30 09:00 0 %1").arg(OddRecipes::recipes().size())}));
}

void RecipeBackupsTest::restoreKeepsWhatItReplaces_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("sound") << QStringLiteral("sound");
    // SQLite still reads the recipes on either side of the damaged page.
    QTest::newRow("one damaged page") << QStringLiteral("damaged");
    // Another program's log holds the newest recipes: the file alone lacks them.
    QTest::newRow("newest recipes in the log") << QStringLiteral("log");
}

// The book as it was, byte for byte, beside it; the recipes newer than the backup read back from there.
void RecipeBackupsTest::restoreKeepsWhatItReplaces()
{
    QFETCH(QString, state);
    const QString database = QDir(m_home->path()).filePath(QStringLiteral("book/db/coffee.rsd"));
    QVERIFY(QDir().mkpath(QFileInfo(database).path()));
    QVERIFY(makeFortyRecipeDatabase(database));
    if (state == QLatin1String("log"))
        QVERIFY(SqliteFixture::exec(database, QStringLiteral("PRAGMA journal_mode=WAL")));
    const RecipeBackups::Outcome backup = RecipeBackups::write(database, QDateTime::currentDateTime(), false);
    QCOMPARE(backup.kind, RecipeBackups::Outcome::Written);
    SqliteRecipeStore store(ShortBusyTimeoutMs);
    QVERIFY(store.open(database));
    const QString newer = QStringLiteral("SELECT name FROM Items WHERE id>40 ORDER BY id");
    QVERIFY(SqliteFixture::exec(database,
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 41 UNION ALL SELECT i+1 FROM n WHERE "
                                               "i<50) INSERT INTO Items(id,category,name) SELECT i,'Alcoholic','New "
                                               "'||i FROM n")));
    const QList<QVariantList> newerRecipes = SqliteFixture::rows(database, newer);
    QCOMPARE(newerRecipes.size(), 10);
    if (state == QLatin1String("damaged"))
        QVERIFY(damageMiddlePage(database));
    const QString log = database + QStringLiteral("-wal");
    QCOMPARE(QFileInfo(log).size() > 0, state == QLatin1String("log"));
    const QByteArray fileBefore = fileBytes(database);
    const QByteArray logBefore = fileBytes(log);

    RecipeBackups backups(store);
    const std::optional<QString> kept = backups.restore(backup.message);
    QVERIFY2(kept, qPrintable(backups.lastError()));

    QCOMPARE(exactRows(database), exactRows(backup.message));
    QVERIFY(integrityOk(database));
    QStringList keptFiles{QFileInfo(*kept).fileName()};
    if (state == QLatin1String("log"))
        keptFiles << keptFiles.first() + QStringLiteral("-wal");
    QCOMPARE(QDir(QFileInfo(database).path()).entryList({QStringLiteral("coffee.rsd.damaged-*")}, QDir::Files),
             keptFiles);
    QCOMPARE(QFileInfo(*kept).dir(), QFileInfo(database).dir());
    QCOMPARE(fileBytes(*kept), fileBefore);
    QCOMPARE(fileBytes(*kept + QStringLiteral("-wal")), logBefore);
    QCOMPARE(SqliteFixture::rows(*kept, newer), newerRecipes);
    // The store goes on working on the restored contents.
    QCOMPARE(store.find(40)->name, QStringLiteral("Recipe 40"));
    QVERIFY(!store.find(41));
}

void RecipeBackupsTest::restoreRefusesABadBackup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not SQLite") << QByteArray("Not SQLite at all");
    QTest::newRow("SQLite cut short") << QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\0');
}

void RecipeBackupsTest::restoreRefusesABadBackup()
{
    QFETCH(QByteArray, content);
    QVERIFY(QDir().mkpath(backupsFolder()));
    const QString backup = QDir(backupsFolder()).filePath(QStringLiteral("coffee-2026-03-31-090000-000.rsd"));
    QVERIFY(writeFileBytes(backup, content));
    const QList<QVariantList> before = exactRows(m_home->databaseFile());
    RecipeBackups backups(*m_store);
    QCOMPARE(backups.list().first().state, RecipeBackups::State::Damaged);
    QCOMPARE(backups.restore(backup), std::nullopt);
    QVERIFY2(backups.lastError().contains(QLatin1String("not a database")), qPrintable(backups.lastError()));
    QCOMPARE(exactRows(m_home->databaseFile()), before);
    QCOMPARE(fileBytes(backup), content);
}

void RecipeBackupsTest::restoreOnAFullDisk_data()
{
    QTest::addColumn<bool>("roomForTheCopy"); // of the book as it is, which the restore keeps first
    QTest::newRow("no room for the copy of the book") << false;
    QTest::newRow("no room for the backup's recipes") << true;
}

// The book stays whole and alone in its folder, and the message says why: the disk has no room
// for a copy of the book that nothing names, and each try would leave one more.
void RecipeBackupsTest::restoreOnAFullDisk()
{
    QFETCH(bool, roomForTheCopy);
    const QString database = m_home->databaseFile();
    QVERIFY(SqliteFixture::exec(database,
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i+1 FROM n "
                                               "WHERE i<2000) INSERT INTO Items(id,category,name,preparation) "
                                               "SELECT i,'Alcoholic','New '||i,hex(randomblob(200)) FROM n")));
    const RecipeBackups::Outcome backup = writeBackup();
    QCOMPARE(backup.kind, RecipeBackups::Outcome::Written);
    QVERIFY(SqliteFixture::exec(database, QStringLiteral("DELETE FROM Items WHERE id>=100; VACUUM")));
    const QList<QVariantList> before = exactRows(database);
    const QStringList files = QDir(QFileInfo(database).path()).entryList(QDir::Files);
    const qint64 size = QFileInfo(database).size();
    RecipeBackups backups(*m_store);
    {
        const FileSizeLimit limit(roomForTheCopy ? (size + QFileInfo(backup.message).size()) / 2 : size / 2);
        QCOMPARE(backups.restore(backup.message), std::nullopt);
    }
    QVERIFY2(backups.lastError().startsWith(QLatin1String("disk I/O error")), qPrintable(backups.lastError()));
    QCOMPARE(exactRows(database), before);
    QVERIFY(integrityOk(database));
    QCOMPARE(QDir(QFileInfo(database).path()).entryList(QDir::Files), files);
    QVERIFY(m_store->add(Recipe{0, QStringLiteral("Alcoholic"), QStringLiteral("After"), {}, {}, {}}));
}

void RecipeBackupsTest::restoreOfABookReachedThroughALink_data()
{
    QTest::addColumn<bool>("unopenable");
    QTest::newRow("newest recipes in the log") << false;
    QTest::newRow("too damaged to open") << true;
}

// The book the link leads to is restored, and kept whole with its log; the link stays the way to it.
void RecipeBackupsTest::restoreOfABookReachedThroughALink()
{
    QFETCH(bool, unopenable);
    const QString real = book(QStringLiteral("elsewhere/coffee.rsd"));
    const QString link = book(QStringLiteral("bar/db/coffee.rsd"));
    QVERIFY(QDir().mkpath(QFileInfo(real).path()) && QDir().mkpath(QFileInfo(link).path()));
    QVERIFY(makeFortyRecipeDatabase(real));
    QVERIFY(SqliteFixture::exec(real, QStringLiteral("PRAGMA journal_mode=WAL")));
    QVERIFY(QFile::link(real, link));
    const RecipeBackups::Outcome backup = RecipeBackups::write(link, QDateTime::currentDateTime(), false);
    QCOMPARE(backup.kind, RecipeBackups::Outcome::Written);
    SqliteRecipeStore store(ShortBusyTimeoutMs);
    if (unopenable) {
        QVERIFY(writeFileBytes(real, QByteArray(4096, 'x')));
        QVERIFY(!store.open(link));
    } else {
        QVERIFY(store.open(link));
        QVERIFY(SqliteFixture::exec(
            link, QStringLiteral("INSERT INTO Items(id,category,name) VALUES(41,'Alcoholic','New')")));
        QVERIFY(QFileInfo(real + QStringLiteral("-wal")).size() > 0);
    }
    const QByteArray fileBefore = fileBytes(real);
    const QByteArray logBefore = fileBytes(real + QStringLiteral("-wal"));

    RecipeBackups backups(store);
    const std::optional<QString> kept = backups.restore(backup.message);
    QVERIFY2(kept, qPrintable(backups.lastError()));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(exactRows(real), exactRows(backup.message));
    QCOMPARE(fileBytes(*kept), fileBefore);
    QCOMPARE(fileBytes(*kept + QStringLiteral("-wal")), logBefore);
}

// Another program died halfway through a change, its pages in the file and the journal that takes
// them back beside it: the backup holds the recipes as they were before that change.
void RecipeBackupsTest::backupAfterAnotherProgramCrashedWriting()
{
    const QString database = m_home->databaseFile();
    m_store.reset();
    const QList<QVariantList> before = exactRows(database);
    const pid_t child = fork();
    if (child == 0) {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(database).constData(), &db);
        // A cache of one page writes the changed pages into the file before the commit.
        sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN; UPDATE Items SET name=name||' changed'", nullptr, nullptr,
                     nullptr);
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(QFileInfo(database + QStringLiteral("-journal")).size() > 0);

    const RecipeBackups::Outcome outcome = writeBackup();
    QVERIFY2(outcome.kind == RecipeBackups::Outcome::Written, qPrintable(outcome.message));
    QCOMPARE(exactRows(outcome.message), before);
    QVERIFY(integrityOk(outcome.message));
}

QTEST_GUILESS_MAIN(RecipeBackupsTest)
#include "tst_recipebackups.moc"
