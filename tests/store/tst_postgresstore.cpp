/*
 * Runs the PostgreSQL recipe store against a real server process that is started once for the
 * whole test case, with a new database made for each test function. Tests stop, start or kill the
 * server, end its connections, create roles and tables of their own through PgServer, and drive
 * other clients through PgConnection or the PGADDSTREAM program. They then check the store's
 * failures (Unreachable for a missing server, Database for a refused statement) with their
 * reasons, how often its change listener is called, and the rows left on the server. Notices of
 * changes arrive later through the event loop, so counts are awaited with QTRY_COMPARE.
 */
#include "platform/database/pgconnection.h"
#include "store/postgresrecipestore.h"
#include "support/outcomes.h"
#include "support/pgserver.h"
#include "support/processlines.h"

#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What only the shared book on a server meets: connections that fail or go away, a table that
// another program made, other programs changing recipes, and a server killed mid-write.
class PostgresStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void unreachableBook_data();
    void unreachableBook();
    void testingABookCreatesNothing();
    void passwordOverTcp();
    void foreignItemsTable_data();
    void foreignItemsTable();
    void listsWithoutAnIndexItCannotMake_data();
    void listsWithoutAnIndexItCannotMake();
    void textTheServerRefuses();
    void readOnlyUser_data();
    void readOnlyUser();
    void importAddsAllOrNothing();
    void lostConnectionComesBack();
    void exportCutShortIsAFailure();
    void watchedConnectionComesBackByItself();
    void changesElsewhereAreAnnounced();
    void readingWaitsForNoOtherWriter();
    void killedAmidAddsFromTwoClients();
    void unusableLibpq_data();
    void unusableLibpq();
    void neverConnected();

private:
    // Lives for the whole test case, while m_database and m_uri are replaced by init before each
    // test function.
    std::unique_ptr<PgServer> m_server;
    QString m_database;
    QString m_uri;
};

namespace {

const Recipe IrishCoffee{0,
                         QStringLiteral("Alcoholic"),
                         QStringLiteral("Irish Coffee"),
                         QStringLiteral("1"),
                         QStringLiteral("Whiskey\nCoffee"),
                         QStringLiteral("Pour.")};

} // namespace

void PostgresStoreTest::initTestCase()
{
    m_server = std::make_unique<PgServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
}

void PostgresStoreTest::cleanupTestCase()
{
    m_server.reset();
}

void PostgresStoreTest::init()
{
    m_database = m_server->unusedDatabaseName();
    // createDatabase returns the new database's URI, or an empty string when it could not be made.
    m_uri = m_server->createDatabase(m_database);
    QVERIFY(!m_uri.isEmpty());
}

void PostgresStoreTest::unreachableBook_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("reason"); // part of what the server or libpq says
    QTest::newRow("wrong host") << QStringLiteral("postgresql:///postgres?host=/nonexistent/folder")
                                << QStringLiteral("No such file or directory");
    QTest::newRow("wrong port") << QStringLiteral("postgresql://127.0.0.1:1/postgres")
                                << QStringLiteral("Connection refused");
    QTest::newRow("unknown host") << QStringLiteral("postgresql://no-such-host.invalid/postgres")
                                  << QStringLiteral("no-such-host.invalid");
    // An empty URI stands for the running server with a database named "nobook", which it does not
    // have.
    QTest::newRow("wrong database") << QString() << QStringLiteral("database \"nobook\" does not exist");
    // The bracket around the IPv6 address is never closed, so the URI cannot be parsed.
    QTest::newRow("not a URI") << QStringLiteral("postgresql://[::1/x") << QStringLiteral("IPv6 host address");
}

void PostgresStoreTest::unreachableBook()
{
    QFETCH(QString, uri);
    QFETCH(QString, reason);
    if (uri.isEmpty())
        uri = m_server->uri(QStringLiteral("nobook"));
    PostgresRecipeStore store;
    const Outcome<void> opened = store.open(uri);
    // A missing database counts as unreachable, the same as a missing server.
    QVERIFY(opened.failedWith(Failure::Unreachable));
    QVERIFY2(opened.failure().reason.contains(reason), qPrintable(opened.failure().reason));
    // Every later command says the same, instead of acting on a half-open store.
    QVERIFY(store.find(1).failedWith(Failure::Unreachable));
    // testBook reports on its own, without a store, and gives the same reason.
    const PostgresRecipeStore::BookTest test = PostgresRecipeStore::testBook(uri);
    QVERIFY(!test.reached);
    QVERIFY2(test.reason.contains(reason), qPrintable(test.reason));
}

void PostgresStoreTest::testingABookCreatesNothing()
{
    const PostgresRecipeStore::BookTest test = PostgresRecipeStore::testBook(m_uri);
    QVERIFY2(test.reached, qPrintable(test.reason));
    QVERIFY(!test.passwordNeeded);
    // A fresh database has no tables in its public schema, so zero tables afterwards shows the
    // test did not create the Items table.
    QCOMPARE(m_server->rows(m_database, QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname='public'")),
             QList<QStringList>{{QStringLiteral("0")}});
}

void PostgresStoreTest::passwordOverTcp()
{
    // Roles belong to the whole server, not to one database, so the role is made only if an
    // earlier test has not made it already.
    QVERIFY(m_server->exec(QStringLiteral("postgres"),
                           QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname='bar') THEN "
                                          "CREATE ROLE bar LOGIN PASSWORD 'right''s \\pass'; END IF; END$$")));
    // bar must be able to create the Items table in the new database.
    QVERIFY(m_server->exec(m_database, QStringLiteral("GRANT ALL ON SCHEMA public TO bar")));
    const QString noPassword = QStringLiteral("postgresql://bar@127.0.0.1:%1/%2").arg(m_server->port()).arg(m_database);
    PostgresRecipeStore store;
    // libpq takes a password from PGPASSWORD when one is set; with it unset, the URI without a
    // password must fail.
    qunsetenv("PGPASSWORD");
    QVERIFY(!store.open(noPassword));
    // A failed open due to a missing password is reported through passwordNeeded.
    QVERIFY(store.passwordNeeded());

    const Outcome<void> wrong
        = store.open(m_server->tcpUri(m_database, QStringLiteral("bar"), QStringLiteral("wrong")));
    QVERIFY(wrong.failedWith(Failure::Unreachable));
    QVERIFY2(wrong.failure().reason.contains(QStringLiteral("password authentication failed for user \"bar\"")),
             qPrintable(wrong.failure().reason));
    // A wrong password still counts as a password being needed.
    QVERIFY(store.passwordNeeded());

    // The password asked for goes beside the URI, never into it.
    QVERIFY(succeeded(store.open(noPassword, QStringLiteral("right's \\pass"))));
    QVERIFY(!store.passwordNeeded());
    QVERIFY(store.add(IrishCoffee));
    // And is still at hand when the connection has to be made again.
    m_server->stop();
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    QVERIFY(succeeded(store.add(IrishCoffee)));
}

void PostgresStoreTest::foreignItemsTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("reason"); // why opening or, when it opens, adding is refused
    QTest::addColumn<bool>("opens");
    // The first two tables lack a column the store reads, so opening fails and names that column.
    QTest::newRow("other columns") << QStringLiteral("CREATE TABLE Items(title text, price real)")
                                   << QStringLiteral("column \"id\" does not exist") << false;
    QTest::newRow("without date") << QStringLiteral(
        "CREATE TABLE Items(id bigserial PRIMARY KEY, category text, name text, yield text, "
        "ingredients text, preparation text)")
                                  << QStringLiteral("column \"date\" does not exist") << false;
    // Here opening succeeds, and only adding fails, because the store leaves price empty and the
    // table requires it.
    QTest::newRow("a column we do not fill")
        << QStringLiteral("CREATE TABLE Items(id bigserial PRIMARY KEY, date date, category text, name text, "
                          "yield text, ingredients text, preparation text, price real NOT NULL)")
        << QStringLiteral("null value in column \"price\"") << true;
}

void PostgresStoreTest::foreignItemsTable()
{
    QFETCH(QString, table);
    QFETCH(QString, reason);
    QFETCH(bool, opens);
    QVERIFY(m_server->exec(m_database, table));
    // PostgreSQL folds unquoted names to lower case, so the table created as Items is listed as
    // items.
    const QList<QStringList> columnsBefore = m_server->rows(
        m_database, QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_name='items'"));

    PostgresRecipeStore store;
    const Outcome<void> opened = store.open(m_uri);
    QCOMPARE(bool(opened), opens);
    Outcome<void> refused;
    if (opens) {
        // Listing still works on a table with a column the store does not know.
        QVERIFY(succeeded(store.list(QStringLiteral("Alcoholic"), [](QByteArrayView, qint64) {})));
        // Turned into an Outcome<void> so both branches give one kind of outcome to check.
        refused = withoutValue(store.add(IrishCoffee));
    } else {
        // Refused when connecting, with the column named, and again by every command after it.
        QVERIFY2(opened.failure().reason.contains(reason), qPrintable(opened.failure().reason));
        // After a refused open, a later command fails with the same Database reason.
        refused = store.remove(1);
    }
    QVERIFY(refused.failedWith(Failure::Database));
    QVERIFY2(refused.failure().reason.contains(reason), qPrintable(refused.failure().reason));

    // The table stays empty and its columns unchanged, so the store neither wrote rows nor altered
    // the table.
    QCOMPARE(m_server->rows(m_database, QStringLiteral("SELECT count(*) FROM Items")),
             QList<QStringList>{{QStringLiteral("0")}});
    QCOMPARE(m_server->rows(m_database,
                            QStringLiteral("SELECT column_name FROM information_schema.columns "
                                           "WHERE table_name='items'")),
             columnsBefore);
}

void PostgresStoreTest::listsWithoutAnIndexItCannotMake_data()
{
    QTest::addColumn<bool>("readOnlyUser");
    QTest::newRow("user who may only read") << true;
    QTest::newRow("another bar writing") << false;
}

// A book made before the index: what keeps the index from being made keeps nobody from the list.
void PostgresStoreTest::listsWithoutAnIndexItCannotMake()
{
    QFETCH(bool, readOnlyUser);
    {
        PostgresRecipeStore owner;
        QVERIFY(succeeded(owner.open(m_uri)));
        QVERIFY(owner.add(IrishCoffee));
    }
    // Drops the index and gives reader only SELECT, so that user cannot make the index again.
    QVERIFY(m_server->exec(m_database,
                           QStringLiteral("DROP INDEX items_category; DO $$BEGIN IF NOT EXISTS (SELECT FROM pg_roles "
                                          "WHERE rolname='reader') THEN CREATE ROLE reader LOGIN PASSWORD 'reads'; "
                                          "END IF; END$$; GRANT SELECT ON Items TO reader")));
    PgConnection otherBar;
    // In the other case an open transaction holds an uncommitted insert, and that lock blocks
    // creating an index on the table.
    if (!readOnlyUser) {
        QVERIFY(otherBar.open(m_uri));
        QVERIFY(otherBar.execute("BEGIN"));
        QVERIFY(otherBar.execute("INSERT INTO Items(category,name) VALUES('Alcoholic','Theirs')"));
    }
    PostgresRecipeStore store;
    QVERIFY(succeeded(store.open(
        readOnlyUser ? m_server->tcpUri(m_database, QStringLiteral("reader"), QStringLiteral("reads")) : m_uri)));
    QStringList names;
    QVERIFY(succeeded(
        store.list(IrishCoffee.category, [&names](QByteArrayView name, qint64) { names << QString::fromUtf8(name); })));
    // The uncommitted row of the other transaction is not seen, so only Irish Coffee is listed.
    QCOMPARE(names, QStringList{IrishCoffee.name});
    // Opening did not manage to make an index, and the list worked without one.
    QCOMPARE(m_server->rows(m_database,
                            QStringLiteral("SELECT count(*) FROM pg_indexes WHERE tablename='items' AND "
                                           "indexname<>'items_pkey'")),
             QList<QStringList>{{QStringLiteral("0")}});
}

void PostgresStoreTest::readOnlyUser_data()
{
    QTest::addColumn<QString>("granted");
    QTest::addColumn<bool>("readOnly");
    // Only plain SELECT makes the store read only; any right to write, even an UPDATE on one
    // column, does not.
    QTest::newRow("select only") << QStringLiteral("SELECT") << true;
    QTest::newRow("select, and update of one column") << QStringLiteral("SELECT, UPDATE(name)") << false;
    QTest::newRow("select and delete") << QStringLiteral("SELECT, DELETE") << false;
    QTest::newRow("every right") << QStringLiteral("ALL") << false;
}

void PostgresStoreTest::readOnlyUser()
{
    QFETCH(QString, granted);
    QFETCH(bool, readOnly);
    // The reader role may already exist from an earlier test, since roles outlast the per-test
    // databases.
    QVERIFY(m_server->exec(QStringLiteral("postgres"),
                           QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname='reader') "
                                          "THEN CREATE ROLE reader LOGIN; END IF; END$$")));
    PostgresRecipeStore owner;
    QVERIFY(succeeded(owner.open(m_uri)));
    QVERIFY(succeeded(owner.add(IrishCoffee)));
    QVERIFY(m_server->exec(m_database, QStringLiteral("GRANT %1 ON Items TO reader").arg(granted)));

    PostgresRecipeStore store;
    QVERIFY(succeeded(store.open(m_server->uri(m_database, QStringLiteral("reader")))));
    QCOMPARE(store.isReadOnly(), readOnly);
    // Reading the recipe owner added works with every grant, including the smallest.
    QVERIFY(succeeded(store.find(1)));
    if (readOnly) {
        const Outcome<qint64> added = store.add(IrishCoffee);
        QVERIFY(added.failedWith(Failure::Database));
        // The server's message is passed on unchanged as the reason.
        QCOMPARE(added.failure().reason, QStringLiteral("permission denied for table items"));
    }
}

void PostgresStoreTest::textTheServerRefuses()
{
    PostgresRecipeStore store;
    QVERIFY(store.open(m_uri));
    Recipe withNul = IrishCoffee;
    // QChar(0) puts a NUL between the words, which PostgreSQL text cannot store; the server's
    // reason names it as 0x00.
    withNul.ingredients = QStringLiteral("Milk") + QChar(0) + QStringLiteral("Sugar");
    const Outcome<qint64> added = store.add(withNul);
    QVERIFY(added.failedWith(Failure::Database));
    QVERIFY2(added.failure().reason.contains(QStringLiteral("0x00")), qPrintable(added.failure().reason));
    QCOMPARE(m_server->rows(m_database, QStringLiteral("SELECT count(*) FROM Items")),
             QList<QStringList>{{QStringLiteral("0")}});
}

void PostgresStoreTest::importAddsAllOrNothing()
{
    PostgresRecipeStore store;
    QVERIFY(store.open(m_uri));
    Recipe refused = IrishCoffee;
    refused.name = QStringLiteral("With ") + QChar(0);
    // The first recipe is valid but the second is refused, and no row is left, so the whole import
    // is undone together.
    QVERIFY(store.importRecipes({IrishCoffee, refused}).failedWith(Failure::Database));
    QCOMPARE(m_server->rows(m_database, QStringLiteral("SELECT count(*) FROM Items")),
             QList<QStringList>{{QStringLiteral("0")}});
    // The same valid recipe alone is imported, so the earlier failure was due only to the refused
    // one.
    const Outcome<RecipeStore::ImportCount> count = store.importRecipes({IrishCoffee});
    QVERIFY(count);
    QCOMPARE(count->imported, 1);
}

void PostgresStoreTest::lostConnectionComesBack()
{
    PostgresRecipeStore store;
    QVERIFY(store.open(m_uri));
    int changes = 0;
    store.setChangeListener([&changes] { ++changes; });
    const Outcome<qint64> id = store.add(IrishCoffee);
    QVERIFY(id);

    // With the server stopped, both a read and a write fail as Unreachable with a reason.
    m_server->stop();
    const Outcome<Recipe> lost = store.find(*id);
    QVERIFY(lost.failedWith(Failure::Unreachable));
    QVERIFY(!lost.failure().reason.isEmpty());
    QVERIFY(store.add(IrishCoffee).failedWith(Failure::Unreachable));

    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    // After the restart the next call reconnects by itself and finds the recipe added before.
    const Outcome<Recipe> found = store.find(*id);
    QVERIFY(succeeded(found));
    QCOMPARE(found->name, IrishCoffee.name);
    // What others did while the connection was away cannot be told, so the list is read again.
    QTRY_COMPARE(changes, 1);

    // Listening again after the reconnect.
    PostgresRecipeStore other;
    QVERIFY(other.open(m_uri));
    // A change from another store must reach the listener, so the store listens again on the new
    // connection.
    QVERIFY(other.add(IrishCoffee));
    QTRY_COMPARE(changes, 2);
}

// Export reads the book row by row as the server sends it: a connection lost halfway must not end
// the file as if every recipe were in it.
void PostgresStoreTest::exportCutShortIsAFailure()
{
    PostgresRecipeStore store;
    QVERIFY(store.open(m_uri));
    const int recipes = 20000; // far more than the connection's buffers hold
    QVERIFY(m_server->exec(m_database,
                           QStringLiteral("INSERT INTO Items(category,name,yield,ingredients,preparation) "
                                          "SELECT 'Alcoholic','Recipe '||n,'1',repeat('x',200),repeat('y',400) "
                                          "FROM generate_series(1,%1) AS n")
                               .arg(recipes)));
    int listed = 0;
    // At the first row, every other connection to this database, including the store's own, is
    // ended; pg_backend_pid leaves out only the connection running this statement.
    const Outcome<void> exported = store.listAllBytes([&](const RecipeBytes &) {
        if (++listed == 1)
            m_server->exec(m_database,
                           QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                          "WHERE datname=current_database() AND pid<>pg_backend_pid()"));
    });
    QVERIFY(exported.failedWith(Failure::Unreachable));
    QVERIFY(!exported.failure().reason.isEmpty());
    // Fewer rows than stored must have been passed on, so the export really was cut short.
    QVERIFY2(listed < recipes, qPrintable(QString::number(listed)));
    // The next command finds the server again.
    QVERIFY(store.add(IrishCoffee));
}

void PostgresStoreTest::watchedConnectionComesBackByItself()
{
    PostgresRecipeStore store;
    QVERIFY(store.open(m_uri));
    int changes = 0;
    store.setChangeListener([&changes] { ++changes; });
    // While the server is down, the store keeps retrying and does not call the listener.
    m_server->stop();
    // Tried again and again while the server is away, without a word to the listener.
    QTest::qWait(2 * PgConnection::RetryIntervalMs + 500);
    QCOMPARE(changes, 0);
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    // Within five retry intervals of the restart, the listener is called once.
    QTRY_COMPARE_WITH_TIMEOUT(changes, 1, 5 * PgConnection::RetryIntervalMs);

    // Also a store that could not connect at start.
    m_server->stop();
    // Stopped again, so this store's open fails from the start.
    PostgresRecipeStore late;
    QVERIFY(!late.open(m_uri));
    int lateChanges = 0;
    // The listener is set after the failed open and must still be called when the server returns.
    late.setChangeListener([&lateChanges] { ++lateChanges; });
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    QTRY_COMPARE_WITH_TIMEOUT(lateChanges, 1, 5 * PgConnection::RetryIntervalMs);
    // The first store also comes back after the second stop, and its count reaches 2.
    QTRY_COMPARE_WITH_TIMEOUT(changes, 2, 5 * PgConnection::RetryIntervalMs);

    PostgresRecipeStore other;
    QVERIFY(other.open(m_uri));
    QVERIFY(other.add(IrishCoffee));
    // Both stores then hear a change made by a third.
    QTRY_COMPARE(changes, 3);
    QTRY_COMPARE(lateChanges, 2);
}

void PostgresStoreTest::changesElsewhereAreAnnounced()
{
    PostgresRecipeStore mine;
    PostgresRecipeStore theirs;
    QVERIFY(mine.open(m_uri) && theirs.open(m_uri));
    int changes = 0;
    mine.setChangeListener([&changes] { ++changes; });

    // Each add, update and remove by the other store counts one change.
    const Outcome<qint64> id = theirs.add(IrishCoffee);
    QVERIFY(id);
    QTRY_COMPARE(changes, 1);
    Recipe changed = IrishCoffee;
    changed.id = *id;
    changed.name = QStringLiteral("Irish Coffee, stronger");
    // update receives the recipe as stored, with its id, and the changed copy.
    QVERIFY(theirs.update(Recipe{*id, IrishCoffee.category, IrishCoffee.name, IrishCoffee.yield,
                                 IrishCoffee.ingredients, IrishCoffee.preparation},
                          changed));
    QTRY_COMPARE(changes, 2);
    QVERIFY(theirs.remove(*id));
    QTRY_COMPARE(changes, 3);
    QVERIFY(
        m_server->exec(m_database, QStringLiteral("INSERT INTO Items(category,name) VALUES('Alcoholic','By hand')")));
    QTRY_COMPARE(changes, 4);

    // Its own changes are not news to a store. Its own notice comes back with the statement's
    // answer, and would be delivered at the next turn of the event loop; theirs, sent after, arrive
    // after it, so when theirs has arrived, ours would have too.
    QVERIFY(mine.add(IrishCoffee));
    // This turn of the event loop would deliver the store's own notice, so an unchanged count
    // shows it is ignored.
    QCoreApplication::processEvents();
    QCOMPARE(changes, 4);
    QVERIFY(theirs.add(IrishCoffee));
    QTRY_COMPARE(changes, 5);
    // Another turn after theirs arrived shows that no late notice of its own raises the count.
    QCoreApplication::processEvents();
    QCOMPARE(changes, 5);
}

// Opening a recipe to edit or delete reads it while another program's change to it is still open:
// the read waits for nothing, and shows the recipe as committed.
void PostgresStoreTest::readingWaitsForNoOtherWriter()
{
    // Instead of waiting for ever, a read that waits for the lock fails and says so.
    QVERIFY(m_server->exec(m_database, QStringLiteral("ALTER DATABASE %1 SET lock_timeout='1s'").arg(m_database)));
    // A database setting applies only to sessions opened after it, so the store and the other
    // connection connect only after the lock timeout is set.
    PostgresRecipeStore store;
    QVERIFY(store.open(m_uri));
    const Outcome<qint64> id = store.add(IrishCoffee);
    QVERIFY(id);
    PgConnection theirs;
    QVERIFY(theirs.open(m_uri));
    // The other connection updates the recipe's yield to 3 and keeps its transaction open, holding
    // a lock on that row.
    QVERIFY(theirs.execute("BEGIN"));
    QVERIFY(theirs.execute("UPDATE Items SET yield='3' WHERE id=$1", {QByteArray::number(*id)}));

    // Were the read to wait for that row lock, the one-second lock timeout would make it fail; it
    // must succeed and show the committed yield.
    const Outcome<RecipeStore::StoredRow> read = store.snapshot(*id);
    QVERIFY2(read, qPrintable(read ? QString() : read.failure().reason));
    QCOMPARE((*read)->recipe.yield, IrishCoffee.yield);
    QVERIFY(theirs.execute("COMMIT"));
}

void PostgresStoreTest::killedAmidAddsFromTwoClients()
{
    {
        // Opening once beforehand means both clients start on a book that already has its table.
        PostgresRecipeStore creator;
        QVERIFY(creator.open(m_uri));
    }
    QProcess first;
    QProcess second;
    first.start(QStringLiteral(PGADDSTREAM), {m_uri, QStringLiteral("first")});
    second.start(QStringLiteral(PGADDSTREAM), {m_uri, QStringLiteral("second")});
    // Each client reports 20 saved ids before the kill, 40 in all.
    QStringList ids = readLines(first, 20) + readLines(second, 20);
    QCOMPARE(ids.size(), 40);

    // Killing the server is expected to make both clients end with exit code 2 within 30 s.
    m_server->kill();
    QVERIFY(first.waitForFinished(30000) && second.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 2);
    QCOMPARE(second.exitCode(), 2);
    for (QProcess *driver : {&first, &second}) {
        // Ids a client printed after the ones already read are added, since those saves were
        // reported too.
        const QString rest = QString::fromUtf8(driver->readAllStandardOutput());
        ids += rest.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The server is restarted only to read what was stored.
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    const QString preparation = QStringLiteral("Stir slowly.\n").repeated(800);
    const QList<QStringList> stored = m_server->rows(
        m_database, QStringLiteral("SELECT id, category, yield, ingredients, preparation FROM Items ORDER BY id"));
    QStringList storedIds;
    for (const QStringList &row : stored) {
        storedIds << row[0];
        // Every stored row has the full texts, so no recipe was stored in part.
        QCOMPARE(row.mid(1),
                 (QStringList{QStringLiteral("Alcoholic"), QStringLiteral("2"), QStringLiteral("Rum\nCoffee"),
                              preparation}));
    }
    // A recipe reported saved must still be there after the kill.
    for (const QString &id : ids)
        QVERIFY2(storedIds.contains(id),
                 qPrintable(QStringLiteral("recipe %1 was reported saved but is gone").arg(id)));
    // Each add is one transaction: a recipe is there whole or not at all, and at most the one
    // each client was waiting for is there unannounced.
    QVERIFY(stored.size() <= ids.size() + 2);
}

QTEST_GUILESS_MAIN(PostgresStoreTest)
#include "tst_postgresstore.moc"

void PostgresStoreTest::unusableLibpq_data()
{
    // An empty library value means an empty file is written in its place.
    QTest::addColumn<QString>("library"); // what stands as libpq.so.5; empty for an empty file
    QTest::addColumn<QString>("reason"); // part of it
    // An empty file cannot be loaded as a library at all.
    QTest::newRow("not a library") << QString() << QStringLiteral("Cannot load library pq");
    // Qt's own core library loads, but lacks the libpq functions the code looks for.
    QTest::newRow("another library")
        << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6")
        << QStringLiteral("libpq.so.5 is not the PostgreSQL client library libpq: it has no function PQ");
}

// libpq is loaded at the first connection to a server; one that cannot be loaded, or is some other
// library, says so instead of bringing the program down. Run apart, as this test has libpq loaded.
void PostgresStoreTest::unusableLibpq()
{
    QFETCH(QString, library);
    QTemporaryDir folder;
    const QString standIn = folder.filePath(QStringLiteral("libpq.so.5"));
    // The file named libpq.so.5 in the temporary folder is either an empty file or a link to the
    // given library.
    QVERIFY(library.isEmpty() ? QFile(standIn).open(QIODevice::WriteOnly) : QFile::link(library, standIn));
    QProcess bar;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LD_LIBRARY_PATH is searched before the usual places, so the client loads the file in the
    // temporary folder as libpq.so.5.
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), folder.path());
    bar.setProcessEnvironment(environment);
    // PGADDSTREAM runs in its own process, where libpq has not been loaded yet.
    bar.start(QStringLiteral(PGADDSTREAM), {m_uri, QStringLiteral("bar")});
    QVERIFY(bar.waitForFinished(30000));
    // The client must end normally with exit code 1 and a reason beginning "cannot open: ", not
    // crash.
    QCOMPARE(bar.exitStatus(), QProcess::NormalExit);
    QCOMPARE(bar.exitCode(), 1);
    const QString errors = QString::fromUtf8(bar.readAllStandardError());
    QVERIFY2(errors.startsWith(QStringLiteral("cannot open: ")), qPrintable(errors));
    QFETCH(QString, reason);
    QVERIFY2(errors.contains(reason), qPrintable(errors));
}

// A connection never made, as after libpq could not be loaded, answers every call with a failure.
void PostgresStoreTest::neverConnected()
{
    PgConnection never;
    QVERIFY(!never.isConnected());
    // A connection that was never open is neither connected nor still connected, and never asks
    // for a password.
    QVERIFY(!never.stillConnected());
    QVERIFY(!never.needsPassword());
    QVERIFY(!never.run("SELECT 1"));
    int rows = 0;
    // stream fails without calling its callback, so no rows are counted.
    QVERIFY(!never.stream("SELECT 1", {}, [&rows](const PgResult &) { ++rows; }));
    QCOMPARE(rows, 0);
    // A connection never made counts as lost.
    QVERIFY(never.connectionLost());
    // Nothing to answer; they must only not reach for libpq.
    never.rollback();
    never.watchNotifications([] {});
}
