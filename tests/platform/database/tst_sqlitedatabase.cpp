/*
 * Exercises SqliteDatabase and SqliteStatement directly on a file in a temporary folder made fresh
 * before each test. A database is opened normally, read-only or by replacing a file. Statements
 * are prepared, bound, stepped and run, and the results are checked against the file as a second
 * connection sees it, through SqliteFixture or raw sqlite3 calls. Failures are expected as return
 * values with a message and an SQLite result code, leaving the file, its journal and any
 * transaction as they were. Copies are checked both without a limit and with a file size limit
 * that runs out at the end.
 */
#include "platform/database/sqlitedatabase.h"
#include "support/filebytes.h"
#include "support/filesizelimit.h"
#include "support/shortbusytimeout.h"
#include "support/sqlitefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <limits>
#include <memory>
#include <optional>

class SqliteDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void openCreatesFoldersAndFile();
    void openRefusesWhatIsNoDatabase_data();
    void openRefusesWhatIsNoDatabase();
    void valuesAsStored_data();
    void valuesAsStored();
    void boundTextArrivesUnchanged_data();
    void boundTextArrivesUnchanged();
    void boundNumbersAndNullArriveUnchanged();
    void statementLetsGoOfTheFileWhenItGoes_data();
    void statementLetsGoOfTheFileWhenItGoes();
    void errorsAreValues_data();
    void errorsAreValues();
    void readOnlyDatabaseReportsAndKeepsTheFile_data();
    void readOnlyDatabaseReportsAndKeepsTheFile();
    void failedWriteLeavesNoTransactionOpen();
    void openReplacing_data();
    void openReplacing();
    void copies_data();
    void copies();

private:
    // Inside a subfolder that does not exist yet, so open() must create it.
    QString file() const { return m_dir->filePath(QStringLiteral("db/items.db")); }
    // The database with an empty Items; null when it could not be made.
    std::unique_ptr<SqliteDatabase> opened();
    // Whether another program could write the file now, without waiting for anyone's lock.
    bool otherProgramCanWrite() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void SqliteDatabaseTest::init()
{
    // Qt Test calls init() before every test function, so each one gets an empty folder; the
    // previous folder goes with its files when replaced.
    m_dir = std::make_unique<QTemporaryDir>();
}

std::unique_ptr<SqliteDatabase> SqliteDatabaseTest::opened()
{
    auto db = std::make_unique<SqliteDatabase>();
    // Any failure, in opening or in creating the table, gives null; the caller's QVERIFY(db) then
    // stops the test.
    if (!db->open(file(), ShortBusyTimeoutMs)
        || !db->execute("CREATE TABLE Items(id INTEGER PRIMARY KEY, category TEXT, name TEXT)"))
        return nullptr;
    return db;
}

bool SqliteDatabaseTest::otherProgramCanWrite() const
{
    // Its own connection, which does not wait for a lock: that it may fail is the point.
    sqlite3 *other = nullptr;
    // Opened with SQLITE_OPEN_READWRITE and no create flag, so a missing file counts as not
    // writable. No busy timeout is set, so a held lock fails the insert at once. A successful
    // check leaves a row named other behind, which failedWriteLeavesNoTransactionOpen counts on.
    const bool wrote
        = sqlite3_open_v2(QFile::encodeName(file()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_exec(other, "INSERT INTO Items(name) VALUES('other')", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed in every case, also when the open failed; sqlite3_close accepts a null handle.
    sqlite3_close(other);
    return wrote;
}

void SqliteDatabaseTest::openCreatesFoldersAndFile()
{
    SqliteDatabase db;
    QVERIFY(db.open(file(), ShortBusyTimeoutMs));
    QVERIFY(db.isOpen());
    QCOMPARE(db.errorMessage(), QString());
    QVERIFY(QFile::exists(file()));
}

void SqliteDatabaseTest::openRefusesWhatIsNoDatabase_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("text file") << QByteArray("Latte\nMilk\nSteam\n") << false;
    QTest::newRow("binary junk") << QByteArray(4096, '\x5a') << false;
    QTest::newRow("text file, read-only") << QByteArray("Latte\nMilk\nSteam\n") << true;
    // A read-only open of a missing file must fail without making one.
    QTest::newRow("no file, read-only") << QByteArray() << true;
}

void SqliteDatabaseTest::openRefusesWhatIsNoDatabase()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readOnly);
    QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
    if (!content.isNull())
        QVERIFY(writeFileBytes(file(), content));

    SqliteDatabase db;
    QVERIFY(!(readOnly ? db.openReadOnly(file()) : db.open(file(), ShortBusyTimeoutMs)));
    QVERIFY(!db.isOpen());
    QVERIFY(!db.errorMessage().isEmpty());
    // Refusing never creates, changes or removes the file.
    QCOMPARE(QFile::exists(file()), !content.isNull());
    QCOMPARE(fileBytes(file()), content);
}

void SqliteDatabaseTest::valuesAsStored_data()
{
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("utf8"); // null: SQLite gives no text at all
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("integer");
    QTest::addColumn<QByteArray>("blob");

    QTest::newRow("largest integer") << QByteArray("9223372036854775807") << SQLITE_INTEGER
                                     << QByteArray("9223372036854775807") << QStringLiteral("9223372036854775807")
                                     << std::numeric_limits<qint64>::max() << QByteArray("9223372036854775807");
    QTest::newRow("integer beyond a double's precision")
        << QByteArray("9007199254740993") << SQLITE_INTEGER << QByteArray("9007199254740993")
        << QStringLiteral("9007199254740993") << Q_INT64_C(9007199254740993) << QByteArray("9007199254740993");
    // -2.5 read as an integer truncates to -2.
    QTest::newRow("real") << QByteArray("-2.5") << SQLITE_FLOAT << QByteArray("-2.5") << QStringLiteral("-2.5")
                          << Q_INT64_C(-2) << QByteArray("-2.5");
    QTest::newRow("NULL") << QByteArray("NULL") << SQLITE_NULL << QByteArray() << QString() << Q_INT64_C(0)
                          << QByteArray();
    // Text read as an integer takes its leading digits, here 12; text with none, as in the next
    // row, gives 0.
    QTest::newRow("text with leading digits") << QByteArray("'12abc'") << SQLITE_TEXT << QByteArray("12abc")
                                              << QStringLiteral("12abc") << Q_INT64_C(12) << QByteArray("12abc");
    QTest::newRow("non-Latin text") << QByteArray("'Кофе ☕'") << SQLITE_TEXT << QByteArray("Кофе ☕")
                                    << QStringLiteral("Кофе ☕") << Q_INT64_C(0) << QByteArray("Кофе ☕");
    // Another program's bytes reach the caller as they are; only text() has to make them readable.
    QTest::newRow("text that is not UTF-8")
        << QByteArray("CAST(x'4d696c6be9' AS TEXT)") << SQLITE_TEXT << QByteArray("Milk\xe9")
        << QStringLiteral("Milk\ufffd") << Q_INT64_C(0) << QByteArray("Milk\xe9");
    // SQLite's length, not up to the first NUL.
    QTest::newRow("blob with NULs") << QByteArray("x'41004200'") << SQLITE_BLOB << QByteArray("A\0B\0", 4)
                                    << QString::fromUtf8("A\0B\0", 4) << Q_INT64_C(0) << QByteArray("A\0B\0", 4);
    // Empty text is a real text value, so utf8() gives empty but non-null bytes, while text() and
    // blob() give null values.
    QTest::newRow("empty text") << QByteArray("''") << SQLITE_TEXT << QByteArray("") << QString() << Q_INT64_C(0)
                                << QByteArray();
}

void SqliteDatabaseTest::valuesAsStored()
{
    QFETCH(QByteArray, literal);
    QFETCH(int, type);
    QFETCH(QByteArray, utf8);
    QFETCH(QString, text);
    QFETCH(qint64, integer);
    QFETCH(QByteArray, blob);
    auto db = opened();
    QVERIFY(db);
    SqliteStatement statement = db->prepare("SELECT " + literal);
    QVERIFY2(statement.isValid(), qPrintable(db->errorMessage()));
    QCOMPARE(statement.step(), SQLITE_ROW);
    QCOMPARE(statement.columnCount(), 1);
    QCOMPARE(statement.type(0), type);
    QCOMPARE(statement.utf8(0), QByteArrayView(utf8));
    // QByteArrayView comparison treats null and empty alike, so isNull() is checked separately to
    // tell SQL NULL from ''.
    QCOMPARE(statement.utf8(0).isNull(), utf8.isNull());
    QCOMPARE(statement.text(0), text);
    QCOMPARE(statement.integer(0), integer);
    QCOMPARE(statement.blob(0), blob);
    // A single-row SELECT ends with SQLITE_DONE on the next step.
    QCOMPARE(statement.step(), SQLITE_DONE);
}

void SqliteDatabaseTest::boundTextArrivesUnchanged_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophes") << QStringLiteral("Grandma's 'Irish' coffee");
    QTest::newRow("quotes and SQL") << QStringLiteral("\"x\"); DROP TABLE Items; --");
    QTest::newRow("line breaks") << QStringLiteral("one\ntwo\r\nthree\n");
    QTest::newRow("non-Latin") << QStringLiteral("Кофе ☕ قهوة 珈琲");
    QTest::newRow("NUL inside") << QStringLiteral("Milk").insert(2, QChar(0));
    // A null QString that is bound must arrive as empty text, which the typeof check below
    // requires.
    QTest::newRow("empty, not NULL") << QString();
}

void SqliteDatabaseTest::boundTextArrivesUnchanged()
{
    QFETCH(QString, name);
    auto db = opened();
    QVERIFY(db);
    SqliteStatement insert = db->prepare("INSERT INTO Items(category, name) VALUES(?, ?)");
    QVERIFY(insert.isValid());
    insert.bind(1, QStringLiteral("Alcoholic"));
    insert.bind(2, name);
    // The table starts empty, so the insert's id and its change count are both 1.
    QVERIFY2(db->run(insert), qPrintable(db->errorMessage()));
    QCOMPARE(db->lastInsertId(), Q_INT64_C(1));
    QCOMPARE(db->changes(), 1);

    // Read back through another connection, so the check does not rely on the wrapper's own
    // reading.
    const auto stored
        = SqliteFixture::rows(file(), QStringLiteral("SELECT id, category, name, typeof(name), hex(name) FROM Items"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0][0].toLongLong(), 1);
    QCOMPARE(stored[0][1].toString(), QStringLiteral("Alcoholic"));
    QCOMPARE(stored[0][2].toString(), name);
    QCOMPARE(stored[0][3].toString(), QStringLiteral("text"));
    // Byte-exact: the stored UTF-8 in uppercase hex, so a NUL or a changed encoding would show;
    // for example, Mi, NUL, lk is 4D69006C6B.
    QCOMPARE(stored[0][4].toString(), QString::fromLatin1(name.toUtf8().toHex().toUpper()));
}

void SqliteDatabaseTest::boundNumbersAndNullArriveUnchanged()
{
    auto db = opened();
    QVERIFY(db);
    // ?4 is a numbered parameter; typeof() reports the type of what was bound there.
    SqliteStatement select = db->prepare("SELECT ?, ?, ?, typeof(?4)");
    QVERIFY(select.isValid());
    select.bind(1, std::numeric_limits<qint64>::max());
    select.bind(2, std::numeric_limits<qint64>::min());
    select.bindNull(3);
    // A null QString binds as text, not as NULL.
    select.bind(4, QString());
    QCOMPARE(select.step(), SQLITE_ROW);
    QCOMPARE(select.type(0), SQLITE_INTEGER);
    QCOMPARE(select.integer(0), std::numeric_limits<qint64>::max());
    QCOMPARE(select.integer(1), std::numeric_limits<qint64>::min());
    QCOMPARE(select.type(2), SQLITE_NULL);
    QCOMPARE(select.text(3), QStringLiteral("text"));

    // Used again, the statement starts over without the values of its last use.
    select.reset();
    QCOMPARE(select.step(), SQLITE_ROW);
    // reset() also clears the bindings, so every parameter is NULL now and typeof gives null.
    QCOMPARE(select.type(0), SQLITE_NULL);
    QCOMPARE(select.type(1), SQLITE_NULL);
    QCOMPARE(select.text(3), QStringLiteral("null"));
}

void SqliteDatabaseTest::statementLetsGoOfTheFileWhenItGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("out of scope") << QStringLiteral("scope");
    QTest::newRow("replaced by another") << QStringLiteral("replaced");
    QTest::newRow("moved to one that goes") << QStringLiteral("moved");
}

// A statement halfway through its rows holds a read lock that keeps other programs from writing.
void SqliteDatabaseTest::statementLetsGoOfTheFileWhenItGoes()
{
    QFETCH(QString, how);
    auto db = opened();
    QVERIFY(db);
    // Two rows, so after the first step the statement is still part-way through its result.
    QVERIFY(db->execute("INSERT INTO Items(name) VALUES('Latte'), ('Mocha')"));
    {
        SqliteStatement reading = db->prepare("SELECT name FROM Items");
        QCOMPARE(reading.step(), SQLITE_ROW);
        // Proves the lock is held while the statement is open, which gives the later checks their
        // meaning.
        QVERIFY(!otherProgramCanWrite());
        if (how == QLatin1String("replaced")) {
            // Assigning a new statement must finalize the old one, and the new one must still
            // work.
            reading = db->prepare("SELECT 1");
            QVERIFY(otherProgramCanWrite());
            QCOMPARE(reading.step(), SQLITE_ROW);
            QCOMPARE(reading.integer(0), Q_INT64_C(1));
        } else if (how == QLatin1String("moved")) {
            {
                // Moving hands the SQLite statement over, leaving reading invalid; it is finalized
                // when taken leaves this block.
                SqliteStatement taken(std::move(reading));
            }
            QVERIFY(!reading.isValid());
            QVERIFY(otherProgramCanWrite());
        }
    }
    // In every case, no lock remains once the block ends.
    QVERIFY(otherProgramCanWrite());
}

void SqliteDatabaseTest::errorsAreValues_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("locked"); // another program reads the file meanwhile
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("code");
    QTest::newRow("no such column") << true << false << QByteArray("SELECT nosuchcolumn FROM Items")
                                    << QStringLiteral("no such column: nosuchcolumn") << SQLITE_ERROR;
    QTest::newRow("syntax") << true << false << QByteArray("SELEC 1") << QStringLiteral("syntax error") << SQLITE_ERROR;
    // SQLITE_CONSTRAINT_PRIMARYKEY is an extended result code, so errorCode() must report extended
    // codes, not just SQLITE_CONSTRAINT.
    QTest::newRow("constraint") << true << false << QByteArray("INSERT INTO Items(id) VALUES(1)")
                                << QStringLiteral("UNIQUE constraint failed: Items.id") << SQLITE_CONSTRAINT_PRIMARYKEY;
    QTest::newRow("locked by another program") << true << true << QByteArray("INSERT INTO Items(id) VALUES(2)")
                                               << QStringLiteral("database is locked") << SQLITE_BUSY;
    QTest::newRow("not connected") << false << false << QByteArray("SELECT 1") << QStringLiteral("not connected")
                                   << SQLITE_MISUSE;
}

void SqliteDatabaseTest::errorsAreValues()
{
    QFETCH(bool, connected);
    QFETCH(bool, locked);
    QFETCH(QByteArray, sql);
    QFETCH(QString, message);
    QFETCH(int, code);
    auto db = opened();
    QVERIFY(db);
    QVERIFY(db->execute("INSERT INTO Items(id, name) VALUES(1, 'Latte')"));
    if (!connected)
        db->close();
    std::optional<SqliteFixture::ReadLock> lock;
    // A read lock from another connection; a write then waits ShortBusyTimeoutMs and gives up with
    // SQLITE_BUSY.
    if (locked)
        QVERIFY(lock.emplace(file()).held());

    SqliteStatement statement = db->prepare(sql);
    // Either prepare() or run() may fail, depending on the error; either way the message and code
    // must be left behind.
    QVERIFY(!(statement.isValid() && db->run(statement)));
    QVERIFY2(db->errorMessage().contains(message), qPrintable(db->errorMessage()));
    QCOMPARE(db->errorCode(), code);
    // Releases the prepared statement before the same SQL goes through execute(), so the second
    // failure is execute()'s own.
    statement = SqliteStatement();
    QVERIFY(!db->execute(sql.constData()));
    QVERIFY2(db->errorMessage().contains(message), qPrintable(db->errorMessage()));
    // No failing statement may leave a transaction open.
    QVERIFY(!db->inTransaction());

    // The lock is released before the file is read; the table still holds only the first row, so
    // nothing that failed wrote anything.
    lock.reset();
    QCOMPARE(SqliteFixture::rows(file(), QStringLiteral("SELECT id, name FROM Items")),
             (QList<QVariantList>{{1, QStringLiteral("Latte")}}));
    if (connected) { // an answer that worked leaves no message of an earlier failure behind
        QVERIFY(db->execute("SELECT 1"));
        QCOMPARE(db->errorMessage(), QString());
    }
}

void SqliteDatabaseTest::readOnlyDatabaseReportsAndKeepsTheFile_data()
{
    QTest::addColumn<bool>("openedReadOnly"); // else the file's header makes SQLite refuse writes
    QTest::newRow("file SQLite may not write") << false;
    QTest::newRow("opened read-only") << true;
}

void SqliteDatabaseTest::readOnlyDatabaseReportsAndKeepsTheFile()
{
    QFETCH(bool, openedReadOnly);
    {
        // Made and filled in its own block, so that connection is closed before the file is
        // changed.
        auto db = opened();
        QVERIFY(db);
        QVERIFY(db->execute("INSERT INTO Items VALUES(1, 'a', 'x')"));
    }
    if (!openedReadOnly)
        SqliteFixture::makeReadOnly(file());
    const QByteArray before = fileBytes(file());

    SqliteDatabase db;
    QVERIFY(openedReadOnly ? db.openReadOnly(file()) : db.open(file(), ShortBusyTimeoutMs));
    // A plain execute() and a prepared, bound run() must both fail with readonly in the message.
    QVERIFY(!db.execute("INSERT INTO Items(name) VALUES('y')"));
    QVERIFY2(db.errorMessage().contains(QStringLiteral("readonly")), qPrintable(db.errorMessage()));
    SqliteStatement remove = db.prepare("DELETE FROM Items WHERE id=?");
    remove.bind(1, Q_INT64_C(1));
    QVERIFY(!db.run(remove));
    QVERIFY2(db.errorMessage().contains(QStringLiteral("readonly")), qPrintable(db.errorMessage()));
    QVERIFY(!db.inTransaction());

    // Reading still works on the same connection after the refused writes.
    SqliteStatement names = db.prepare("SELECT name FROM Items");
    QCOMPARE(names.step(), SQLITE_ROW);
    QCOMPARE(names.text(0), QStringLiteral("x"));
    QCOMPARE(names.step(), SQLITE_DONE);
    QCOMPARE(fileBytes(file()), before);
}

void SqliteDatabaseTest::failedWriteLeavesNoTransactionOpen()
{
    auto db = opened();
    QVERIFY(db);
    QVERIFY(db->execute("INSERT INTO Items(id, name) VALUES(1, 'Latte')"));
    // BEGIN IMMEDIATE takes the write lock at once.
    QVERIFY(db->execute("BEGIN IMMEDIATE"));
    QVERIFY(db->execute("INSERT INTO Items(id, name) VALUES(2, 'kept back')"));
    // Fails on the duplicate id 1 inside the open transaction.
    QVERIFY(!db->execute("INSERT INTO Items(id, name) VALUES(1, 'twin')"));
    const QString failure = db->errorMessage();
    // The failed statement leaves the transaction open; only the rollback() below ends it.
    QVERIFY(db->inTransaction());

    db->rollback();
    QVERIFY(!db->inTransaction());
    QCOMPARE(db->errorMessage(), failure); // still there to tell the user what went wrong
    // The lock is gone. This inserts other, which gets id 2 because the rolled-back kept back row
    // no longer exists.
    QVERIFY(otherProgramCanWrite());
    QCOMPARE(SqliteFixture::rows(file(), QStringLiteral("SELECT id, name FROM Items")),
             (QList<QVariantList>{{1, QStringLiteral("Latte")}, {2, QStringLiteral("other")}}));
}

void SqliteDatabaseTest::openReplacing_data()
{
    QTest::addColumn<bool>("sourceIsDatabase");
    QTest::addColumn<QString>("keptAs"); // relative to the temporary folder
    QTest::newRow("replaced") << true << QStringLiteral("db/items.db.damaged");
    QTest::newRow("source is no database") << false << QStringLiteral("db/items.db.damaged");
    QTest::newRow("nowhere to keep the file") << true << QStringLiteral("missing/items.db.damaged");
}

void SqliteDatabaseTest::openReplacing()
{
    QFETCH(bool, sourceIsDatabase);
    QFETCH(QString, keptAs);
    // backup.db is either a real SQLite file with one Items row or plain text.
    const QString source = m_dir->filePath(QStringLiteral("backup.db"));
    if (sourceIsDatabase)
        QVERIFY(
            SqliteFixture::exec(source, QStringLiteral("CREATE TABLE Items(name); INSERT INTO Items VALUES('Latte')")));
    else
        QVERIFY(writeFileBytes(source, "Latte\nMilk\n"));
    QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
    // A damaged file of 8192 identical bytes with a journal beside it, standing at the database's
    // place.
    const QByteArray damaged(8192, '\xa5');
    const QByteArray journal("a journal that would be played back into whatever file bears its name");
    QVERIFY(writeFileBytes(file(), damaged));
    QVERIFY(writeFileBytes(file() + QStringLiteral("-journal"), journal));
    const QString kept = m_dir->filePath(keptAs);

    SqliteDatabase db;
    // Puts source in file's place while moving the old file and its journal to kept.
    const bool replaced = db.openReplacing(file(), source, kept, ShortBusyTimeoutMs);
    // No .restoring file remains, whether the replacement worked or not.
    QVERIFY(!QFile::exists(file() + QStringLiteral(".restoring")));
    // A source that is no database, or a kept path in a folder that does not exist, must fail
    // before anything moves; the damaged file and its journal stay where they were.
    if (!sourceIsDatabase || keptAs.startsWith(QStringLiteral("missing"))) {
        QVERIFY(!replaced);
        QVERIFY(!db.errorMessage().isEmpty());
        QCOMPARE(fileBytes(file()), damaged);
        QCOMPARE(fileBytes(file() + QStringLiteral("-journal")), journal);
        return;
    }
    QVERIFY2(replaced, qPrintable(db.errorMessage()));
    QVERIFY(db.isOpen());
    SqliteStatement names = db.prepare("SELECT name FROM Items");
    QCOMPARE(names.step(), SQLITE_ROW);
    QCOMPARE(names.text(0), QStringLiteral("Latte"));
    // The old file and its journal are moved together under kept's name, and no journal is left
    // next to the new database.
    QCOMPARE(fileBytes(kept), damaged);
    QCOMPARE(fileBytes(kept + QStringLiteral("-journal")), journal);
    QVERIFY(!QFile::exists(file() + QStringLiteral("-journal")));
}

void SqliteDatabaseTest::copies_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("diskFull"); // the disk fills up at the copy's last page
    QTest::newRow("copy") << false << false;
    QTest::newRow("checked copy") << true << false;
    QTest::newRow("copy, disk full") << false << true;
    QTest::newRow("checked copy, disk full") << true << true;
}

void SqliteDatabaseTest::copies()
{
    QFETCH(bool, checked);
    QFETCH(bool, diskFull);
    QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
    // Many pages, written in many gathered writes.
    QVERIFY(SqliteFixture::exec(file(),
                                QStringLiteral("CREATE TABLE Items(name, notes); WITH RECURSIVE n(i) AS "
                                               "(SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300) "
                                               "INSERT INTO Items SELECT 'Recipe '||i, randomblob(1000) FROM n")));
    const QString copy = m_dir->filePath(QStringLiteral("copy.db"));
    SqliteDatabase db;
    QVERIFY(db.openReadOnly(file()));
    bool copied = false;
    {
        // For disk full, files may grow only to one byte below the source's size, so the copy runs
        // out at its end; the limit is held in this block only and ends before the checks below
        // read any file.
        const std::optional<FileSizeLimit> limit
            = diskFull ? std::make_optional<FileSizeLimit>(QFileInfo(file()).size() - 1) : std::nullopt;
        // Both kinds of copy run from a read-only connection and must report a full disk as a
        // failure with a message naming the disk.
        copied = checked ? db.copyAndCheck(copy) : db.copyTo(copy);
    }
    if (diskFull) {
        QVERIFY(!copied);
        QVERIFY2(db.errorMessage().contains(QStringLiteral("disk")), qPrintable(db.errorMessage()));
        return;
    }
    QVERIFY2(copied, qPrintable(db.errorMessage()));
    QCOMPARE(SqliteFixture::integrityCheck(copy), QStringLiteral("ok"));
    const QString everything = QStringLiteral("SELECT rowid, name, notes FROM Items");
    // Every row must match, rowid included, with both files read through other connections.
    QCOMPARE(SqliteFixture::rows(copy, everything), SqliteFixture::rows(file(), everything));
}

QTEST_GUILESS_MAIN(SqliteDatabaseTest)
#include "tst_sqlitedatabase.moc"
