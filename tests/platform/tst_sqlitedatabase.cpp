/*
 * Tests SqliteDatabase and the record sets that its select and fieldSchema return. Each test uses
 * a database file in a fresh temporary folder. connected() opens the database and creates the
 * Items table through it. SqliteFixture reads and writes the same file by path, so it sees what
 * SqliteDatabase has committed and nothing more. Writes through SqliteDatabase wait for commit().
 * The record set's edit, setField, update and deleteRecord act on its current row, and they set
 * the database's error when that row is missing or is no table row.
 */
#include "platform/sqlitedatabase.h"
#include "support/filebytes.h"
#include "support/sqlitefixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SqliteDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void connectCreatesFoldersAndFile();
    void connectRefusesWhatIsNoDatabase_data();
    void connectRefusesWhatIsNoDatabase();
    void fieldSchema();
    void selectFailureGivesNothing();
    void selectWithoutRowsIsAtEndWithoutError();
    void textValues();
    void rawValues();
    void insertPassesValuesUnchanged_data();
    void insertPassesValuesUnchanged();
    void changesWaitForCommit();
    void updateWritesExactlyTheCurrentRow();
    void deleteRemovesExactlyTheCurrentRow();
    void writesNeedARowToActOn();
    void readOnlyDatabaseReportsAndKeepsTheFile();
    void failedWriteLeavesNoTransactionOpen();

private:
    // The db subfolder does not exist yet, so connect has to create the folder as well as the
    // file.
    QString file() const { return m_dir->filePath(QStringLiteral("db/items.db")); }
    // Null when connect fails; each caller checks it with QVERIFY before use.
    std::unique_ptr<SqliteDatabase> connected();

    // Replaced in init for each test, so no test sees another's file; QTemporaryDir removes the
    // old folder when it is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void SqliteDatabaseTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

std::unique_ptr<SqliteDatabase> SqliteDatabaseTest::connected()
{
    auto db = std::make_unique<SqliteDatabase>();
    db->setDatabaseFile(file());
    if (!db->connect())
        return nullptr;
    // Its result is not checked here; a table that failed to appear shows up in the test's later
    // steps.
    db->execute(QStringLiteral("CREATE TABLE Items(id INTEGER PRIMARY KEY, category TEXT, name TEXT)"));
    return db;
}

void SqliteDatabaseTest::connectCreatesFoldersAndFile()
{
    SqliteDatabase db;
    db.setDatabaseFile(file());
    QVERIFY(db.connect());
    QVERIFY(!db.error());
    QVERIFY(QFile::exists(file()));
}

void SqliteDatabaseTest::connectRefusesWhatIsNoDatabase_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text file") << QByteArray("Latte\nMilk\nSteam\n");
    // 4096 bytes of one repeated byte: a file that is not a database and is not text either.
    QTest::newRow("binary junk") << QByteArray(4096, '\x5a');
}

void SqliteDatabaseTest::connectRefusesWhatIsNoDatabase()
{
    QFETCH(QByteArray, content);
    // The db folder must exist before writeFileBytes can put the file in it.
    QDir().mkpath(QFileInfo(file()).absolutePath());
    QVERIFY(writeFileBytes(file(), content));

    SqliteDatabase db;
    db.setDatabaseFile(file());
    QVERIFY(!db.connect());
    QVERIFY(db.error());
    QVERIFY(!db.errorMessage().isEmpty());
    // Refusing the file must leave its bytes exactly as they were; nothing is written over them or
    // turned into a database.
    QCOMPARE(fileBytes(file()), content);
}

void SqliteDatabaseTest::fieldSchema()
{
    auto db = connected();
    QVERIFY(db);
    auto columns = db->fieldSchema(QStringLiteral("Items"));
    QVERIFY(columns);
    QVERIFY(!columns->eof());
    // fieldSchema gives one row per column, and its name field is the column's name, so the first
    // row names id.
    QCOMPARE(columns->field(QStringLiteral("name")), QStringLiteral("id"));
    auto missing = db->fieldSchema(QStringLiteral("Nothing"));
    // A table that does not exist may give either no record set or an empty one.
    QVERIFY(!missing || missing->eof());
}

void SqliteDatabaseTest::selectFailureGivesNothing()
{
    auto db = connected();
    QVERIFY(db);
    // A failed select returns null and keeps the SQLite message, which names the bad column, in
    // errorMessage.
    QVERIFY(!db->select(QStringLiteral("SELECT nosuchcolumn FROM Items")));
    QVERIFY(db->error());
    QVERIFY(db->errorMessage().contains(QStringLiteral("nosuchcolumn")));
}

void SqliteDatabaseTest::selectWithoutRowsIsAtEndWithoutError()
{
    auto db = connected();
    QVERIFY(db);
    auto records = db->select(QStringLiteral("SELECT name FROM Items WHERE id=12"));
    QVERIFY(records);
    // No matching row is not an error: the set exists and is at its end at once, and errorMessage
    // stays empty.
    QVERIFY(records->eof());
    QVERIFY(!db->error());
    QCOMPARE(db->errorMessage(), QString());
}

void SqliteDatabaseTest::textValues()
{
    auto db = connected();
    QVERIFY(db);
    // The fixture writes values of each kind: the largest 64-bit integer, NULL, a real number and
    // a blob.
    QVERIFY(SqliteFixture::exec(file(), QStringLiteral(
        "INSERT INTO Items VALUES(9223372036854775807, NULL, 'x');"
        "INSERT INTO Items VALUES(-5, 2.5, x'4c61747465')")));
    auto records = db->select(QStringLiteral("SELECT id, category, name FROM Items ORDER BY id DESC"));
    QVERIFY(records);
    // Ordered by id descending, the row with the largest integer comes first, and it reads as text
    // in full, with no rounding.
    QCOMPARE(records->field(QStringLiteral("id")), QStringLiteral("9223372036854775807"));
    QCOMPARE(records->field(QStringLiteral("category")), QString());
    // Field names match whatever their case; a name that no column has gives empty text, not an
    // error.
    QCOMPARE(records->field(QStringLiteral("NAME")), QStringLiteral("x"));
    QCOMPARE(records->field(QStringLiteral("yield")), QString());
    records->moveNext();
    QCOMPARE(records->field(QStringLiteral("id")), QStringLiteral("-5"));
    QCOMPARE(records->field(QStringLiteral("category")), QStringLiteral("2.5"));
    // A blob column reads as the text of its bytes.
    QCOMPARE(records->field(QStringLiteral("name")), QStringLiteral("Latte"));
    records->moveNext();
    // moveNext past the last row sets eof.
    QVERIFY(records->eof());
}

void SqliteDatabaseTest::rawValues()
{
    auto db = connected();
    QVERIFY(db);
    QVERIFY(SqliteFixture::exec(file(), QStringLiteral(
        "INSERT INTO Items VALUES(9223372036854775807, NULL, 'Кофе ☕');"
        "INSERT INTO Items VALUES(9007199254740993, '12abc', x'41004200')")));
    auto records = db->select(QStringLiteral("SELECT name, category, id FROM Items ORDER BY id DESC"));
    QVERIFY(records);
    // utf8 and integer take a column index, which counts in the order of the SELECT list, not the
    // table's.
    QCOMPARE(records->utf8(0), QByteArrayView("Кофе ☕"));
    // NULL gives a null view, which differs from an empty one, and reads as integer 0.
    QVERIFY(records->utf8(1).isNull());
    QCOMPARE(records->integer(1), 0);
    QCOMPARE(records->integer(2), std::numeric_limits<qint64>::max());
    records->moveNext();
    QCOMPARE(records->utf8(0), QByteArrayView("A\0B\0", 4)); // SQLite's length, not up to the first NUL
    // Text that starts with digits reads as the integer in those digits, as SQLite converts it.
    QCOMPARE(records->integer(1), 12);
    // 2^53 + 1 is the first integer a double cannot hold exactly, so the value must not pass
    // through floating point.
    QCOMPARE(records->integer(2), 9007199254740993);
    // An index outside the columns gives an empty view and does not fail.
    QCOMPARE(records->utf8(-1), QByteArrayView());
    records->moveNext();
    // Past the last row, every column reads as a null view and 0.
    QVERIFY(records->utf8(0).isNull());
    QCOMPARE(records->integer(2), 0);
}

void SqliteDatabaseTest::insertPassesValuesUnchanged_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophes") << QStringLiteral("Grandma's 'Irish' coffee");
    // Quotes, a statement end and a comment marker in the value must be stored as text and must
    // not act as SQL.
    QTest::newRow("quotes and SQL") << QStringLiteral("\"x\"); DROP TABLE Items; --");
    QTest::newRow("line breaks") << QStringLiteral("one\ntwo\r\nthree\n");
    QTest::newRow("non-Latin") << QStringLiteral("Кофе ☕ قهوة 珈琲");
    QTest::newRow("empty") << QString();
}

void SqliteDatabaseTest::insertPassesValuesUnchanged()
{
    QFETCH(QString, name);
    auto db = connected();
    QVERIFY(db);
    db->insert(QStringLiteral("Items"), {{QStringLiteral("category"), QStringLiteral("Alcoholic")},
                                         {QStringLiteral("name"), name}});
    QVERIFY2(!db->error(), qPrintable(db->errorMessage()));
    db->commit();
    QVERIFY(!db->error());
    const auto stored = SqliteFixture::rows(file(), QStringLiteral("SELECT id, category, name FROM Items"));
    // One row, given id 1 by SQLite as the first row of an empty INTEGER PRIMARY KEY table.
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0][0].toLongLong(), 1);
    QCOMPARE(stored[0][1].toString(), QStringLiteral("Alcoholic"));
    QCOMPARE(stored[0][2].toString(), name);
}

void SqliteDatabaseTest::changesWaitForCommit()
{
    auto db = connected();
    QVERIFY(db);
    db->insert(QStringLiteral("Items"), {{QStringLiteral("name"), QStringLiteral("Latte")}});
    QVERIFY(!db->error());
    const QString count = QStringLiteral("SELECT count(*) FROM Items");
    auto own = db->select(count);
    QVERIFY(own);
    // The connection that wrote the row already counts it, before any commit.
    QCOMPARE(own->text(0), QStringLiteral("1"));
    own.reset();
    // The other connection still counts 0, so the insert is held in a transaction that is still
    // open.
    QCOMPARE(SqliteFixture::rows(file(), count).value(0).value(0).toLongLong(), 0);
    db->commit();
    QVERIFY(!db->error());
    QCOMPARE(SqliteFixture::rows(file(), count).value(0).value(0).toLongLong(), 1);
}

void SqliteDatabaseTest::updateWritesExactlyTheCurrentRow()
{
    auto db = connected();
    QVERIFY(db);
    QVERIFY(SqliteFixture::exec(file(), QStringLiteral(
        "INSERT INTO Items VALUES(1, 'Alcoholic', 'Twin');"
        "INSERT INTO Items VALUES(2, 'Alcoholic', 'Twin');"
        "INSERT INTO Items VALUES(3, 'Alcoholic', 'Other')")));
    // The select does not list id, yet the update must land on row 2 alone.
    auto records = db->select(QStringLiteral("SELECT category, name FROM Items WHERE id=2"));
    QVERIFY(records);
    // Row 1 holds the same values as row 2, so an update that chose its row by the old field
    // values would change both rows.
    QVERIFY(!records->eof());
    records->edit();
    QVERIFY(!db->error());
    records->setField(QStringLiteral("name"), QStringLiteral("It's new"));
    records->setField(QStringLiteral("category"), QStringLiteral("Non-Alcoholic"));
    // setField changes what the record set shows before update writes it to the file.
    QCOMPARE(records->field(QStringLiteral("name")), QStringLiteral("It's new"));
    records->update();
    QVERIFY2(!db->error(), qPrintable(db->errorMessage()));
    db->commit();
    QVERIFY(!db->error());
    records.reset();
    const auto stored = SqliteFixture::rows(file(), QStringLiteral("SELECT id, category, name FROM Items ORDER BY id"));
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[0], (QVariantList{1, QStringLiteral("Alcoholic"), QStringLiteral("Twin")}));
    QCOMPARE(stored[1], (QVariantList{2, QStringLiteral("Non-Alcoholic"), QStringLiteral("It's new")}));
    QCOMPARE(stored[2], (QVariantList{3, QStringLiteral("Alcoholic"), QStringLiteral("Other")}));
}

void SqliteDatabaseTest::deleteRemovesExactlyTheCurrentRow()
{
    auto db = connected();
    QVERIFY(db);
    QVERIFY(SqliteFixture::exec(file(), QStringLiteral(
        "INSERT INTO Items VALUES(1, 'a', 'Twin'); INSERT INTO Items VALUES(2, 'a', 'Twin')")));
    auto records = db->select(QStringLiteral("SELECT id FROM Items WHERE id=2"));
    QVERIFY(records && !records->eof());
    records->deleteRecord();
    QVERIFY2(!db->error(), qPrintable(db->errorMessage()));
    // The commit must take effect while the record set is still open.
    db->commit();
    QVERIFY(!db->error());
    // Only row 1 remains, even though it has the same name as the row that was deleted.
    QCOMPARE(SqliteFixture::rows(file(), QStringLiteral("SELECT id FROM Items")), (QList<QVariantList>{{1}}));
}

void SqliteDatabaseTest::writesNeedARowToActOn()
{
    auto db = connected();
    QVERIFY(db);
    QVERIFY(SqliteFixture::exec(file(), QStringLiteral("INSERT INTO Items VALUES(1, 'a', 'x')")));

    auto none = db->select(QStringLiteral("SELECT name FROM Items WHERE id=7"));
    QVERIFY(none && none->eof());
    // With no current row, edit and deleteRecord set the error and change nothing.
    none->edit();
    QVERIFY(db->error());
    none->deleteRecord();
    QVERIFY(db->error());

    // count(*) AS name gives a field called name that belongs to no table row, so edit refuses it.
    auto counted = db->select(QStringLiteral("SELECT count(*) AS name FROM Items"));
    QVERIFY(counted && !counted->eof());
    counted->edit();
    QVERIFY(db->error());

    auto plain = db->select(QStringLiteral("SELECT name FROM Items"));
    QVERIFY(plain);
    plain->setField(QStringLiteral("name"), QStringLiteral("y"));
    plain->update(); // without edit first
    QVERIFY(db->error());
    // The file still holds x, so the refused update wrote nothing.
    QCOMPARE(SqliteFixture::rows(file(), QStringLiteral("SELECT name FROM Items")),
             (QList<QVariantList>{{QStringLiteral("x")}}));
}

void SqliteDatabaseTest::readOnlyDatabaseReportsAndKeepsTheFile()
{
    {
        // The table is created and this connection closed before the file is made read-only.
        auto db = connected();
        QVERIFY(db);
    }
    QVERIFY(SqliteFixture::exec(file(), QStringLiteral("INSERT INTO Items VALUES(1, 'a', 'x')")));
    SqliteFixture::makeReadOnly(file());
    // The bytes before any write is tried, so that the end of the test can show that none of them
    // changed.
    const QByteArray before = fileBytes(file());

    SqliteDatabase db;
    db.setDatabaseFile(file());
    // Opening a read-only file succeeds; the refusal only comes when something is written.
    QVERIFY(db.connect());
    db.insert(QStringLiteral("Items"), {{QStringLiteral("name"), QStringLiteral("y")}});
    QVERIFY(db.error());
    // The SQLite message, which mentions readonly, reaches errorMessage.
    QVERIFY2(db.errorMessage().contains(QStringLiteral("readonly")), qPrintable(db.errorMessage()));
    auto records = db.select(QStringLiteral("SELECT id FROM Items"));
    QVERIFY(records && !records->eof());
    records->deleteRecord();
    QVERIFY(db.error());
    records.reset();

    QCOMPARE(fileBytes(file()), before);
}

void SqliteDatabaseTest::failedWriteLeavesNoTransactionOpen()
{
    auto db = connected();
    QVERIFY(db);
    // The table has no column by this name, so the insert fails.
    db->insert(QStringLiteral("Items"), {{QStringLiteral("nosuchcolumn"), QStringLiteral("x")}});
    QVERIFY(db->error());
    // Had the failed insert left its transaction open, this write from another connection
    // would wait for our lock and fail.
    QVERIFY(SqliteFixture::exec(file(), QStringLiteral("PRAGMA busy_timeout=0; INSERT INTO Items VALUES(5, 'a', 'b')")));
}

// The tests need no GUI, so QTEST_GUILESS_MAIN runs them on a QCoreApplication.
QTEST_GUILESS_MAIN(SqliteDatabaseTest)
#include "tst_sqlitedatabase.moc"
