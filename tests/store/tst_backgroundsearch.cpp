#include "platform/database/pgconnection.h"
#include "platform/database/sqlitedatabase.h"
#include "store/backgroundsearch.h"
#include "store/postgresrecipestore.h"
#include "store/sqliterecipestore.h"
#include "support/damageddatabase.h"
#include "support/pgserver.h"
#include "support/shortbusytimeout.h"
#include "support/storebackends.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

// Searching beside the thread that asks, on both kinds of store: what is found arrives in the
// order found, a new search stops the one before, and failures arrive as outcomes.
class BackgroundSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void findsInStoredOrder_data() { StoreBackend::addKindRows(); }
    void findsInStoredOrder();
    void newSearchStopsTheOneBefore_data();
    void newSearchStopsTheOneBefore();
    void newSearchDropsWhatTheOneBeforeFoundButDidNotHandOver_data();
    void newSearchDropsWhatTheOneBeforeFoundButDidNotHandOver();
    void veryLongTermFindsItsRecipe_data() { StoreBackend::addKindRows(); }
    void veryLongTermFindsItsRecipe();
    void blocksNeverMoveWhatTheyKeep();
    void searcherStopsSoonAfterBeingTold_data() { StoreBackend::addKindRows(); }
    void searcherStopsSoonAfterBeingTold();
    void failuresArriveAsOutcomes_data();
    void failuresArriveAsOutcomes();
    void writerCommitsWhileTheFileIsSearched();
    void recipeLongerThanASliceIsSearched();
    void stopsWithoutWaitingForTheServer_data();
    void stopsWithoutWaitingForTheServer();
    void serverGoneMidSearchIsAFailure_data();
    void serverGoneMidSearchIsAFailure();

private:
    // A store of the row's kind holding count recipes, "Recipe 1" on; every third one's directions
    // say "Crème brûlée".
    bool openStore(int count);

    std::unique_ptr<PgServer> m_server;
    std::unique_ptr<StoreBackend> m_backend;
    std::unique_ptr<RecipeStore> m_store;
};

namespace {

constexpr int Recipes = 3000;

// What a background search handed over.
struct Received
{
    QList<qint64> ids;
    QStringList rows; // name, then category
    int largestBatch = 0; // in rows
    int finished = 0;
    std::optional<Outcome<void>> outcome;

    explicit Received(BackgroundSearch &search)
    {
        QObject::connect(&search, &BackgroundSearch::found, &search, [this](const BackgroundSearch::Batch &recipes) {
            const qsizetype before = ids.size();
            for (const auto &block : recipes) {
                for (int row = 0; row < block->size(); ++row) {
                    ids << block->id(row);
                    rows << QString::fromUtf8(block->name(row)) + u'|' + QString::fromUtf8(block->category(row));
                }
            }
            largestBatch = std::max(largestBatch, int(ids.size() - before));
        });
        QObject::connect(&search, &BackgroundSearch::finished, &search, [this](const Outcome<void> &searched) {
            ++finished;
            outcome = searched;
        });
    }
    bool waitForEnd()
    {
        return QTest::qWaitFor([this] { return finished > 0; }, 30000);
    }
};

// Counts the searches its store's searcher was asked to run.
class CountingSearcher : public RecipeSearcher
{
public:
    CountingSearcher(std::unique_ptr<RecipeSearcher> searcher, std::atomic<int> &count)
        : m_searcher(std::move(searcher)), m_count(count)
    {
    }
    Outcome<void> search(const QString &term, const RecipeStore::FoundRow &row, const std::atomic<bool> &stop) override
    {
        ++m_count;
        return m_searcher->search(term, row, stop);
    }

private:
    std::unique_ptr<RecipeSearcher> m_searcher;
    std::atomic<int> &m_count;
};

// Finds Rows recipes for each search, numbered from the term on, and stops twice to be let go:
// after the first recipe, and after the rest, so that a test knows what was found and not yet
// handed over. Stops early when told.
class PausingSearcher : public RecipeSearcher
{
public:
    static constexpr int Rows = 10000;

    Outcome<void> search(const QString &term, const RecipeStore::FoundRow &row, const std::atomic<bool> &stop) override
    {
        const qint64 first = term.toLongLong();
        for (qint64 id = first; id < first + Rows && !stop; ++id) {
            row(QByteArray("Recipe ") + QByteArray::number(id), QByteArrayView("Alcoholic"), id);
            if (id == first || id == first + Rows - 1) {
                found.release();
                letGo.acquire();
            }
        }
        return {};
    }

    QSemaphore found;
    QSemaphore letGo;
};

QStringList recipeRows(qint64 first, qint64 count)
{
    QStringList rows;
    for (qint64 id = first; id < first + count; ++id)
        rows << QStringLiteral("Recipe %1|Alcoholic").arg(id);
    return rows;
}

QList<qint64> everyThird(int count)
{
    QList<qint64> ids;
    for (int id = 3; id <= count; id += 3)
        ids << id;
    return ids;
}

} // namespace

void BackgroundSearchTest::initTestCase()
{
    m_server = std::make_unique<PgServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
}

void BackgroundSearchTest::cleanupTestCase()
{
    m_store.reset();
    m_backend.reset();
    m_server.reset();
}

bool BackgroundSearchTest::openStore(int count)
{
    QFETCH(QString, kind);
    m_store.reset();
    m_backend = StoreBackend::make(kind, m_server.get());
    m_store = m_backend->open();
    if (!m_store)
        return false;
    const QString numbers = kind == QLatin1String("postgres")
        ? QStringLiteral("generate_series(1,%1) AS n(i)").arg(count)
        : QStringLiteral("(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) SELECT i FROM n)")
              .arg(count);
    return m_backend->exec(QStringLiteral("INSERT INTO Items(id,category,name,preparation) SELECT i,'Alcoholic',"
                                          "'Recipe '||i,CASE WHEN i%3=0 THEN 'Crème brûlée' ELSE 'Shake' END FROM %1")
                               .arg(numbers));
}

void BackgroundSearchTest::findsInStoredOrder()
{
    QVERIFY(openStore(Recipes));
    BackgroundSearch search(m_store->searcher());
    Received received(search);
    search.start(QStringLiteral("CREME BRULEE"));
    QVERIFY(received.waitForEnd());
    QVERIFY(received.outcome && *received.outcome);
    QCOMPARE(received.ids, everyThird(Recipes));
    // Whole across the blocks they fill.
    QStringList rows;
    for (const qint64 id : everyThird(Recipes))
        rows << QStringLiteral("Recipe %1|Alcoholic").arg(id);
    QCOMPARE(received.rows, rows);
    // Found once each, and told once.
    QTest::qWait(50);
    QCOMPARE(received.ids.size(), Recipes / 3);
    QCOMPARE(received.finished, 1);
}

void BackgroundSearchTest::newSearchStopsTheOneBefore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("searchesBefore");
    for (const QString &kind : StoreBackend::kinds()) {
        for (int searches : {1, 1000})
            QTest::addRow("%s, %d before", qPrintable(kind), searches) << kind << searches;
    }
}

// Typed fast, each keystroke's search stops the one before: only the last one's recipes arrive,
// and the searches asked for meanwhile do not pile up.
void BackgroundSearchTest::newSearchStopsTheOneBefore()
{
    QFETCH(int, searchesBefore);
    QVERIFY(openStore(Recipes));
    std::atomic<int> searched{0};
    BackgroundSearch search(std::make_unique<CountingSearcher>(m_store->searcher(), searched));
    Received received(search);
    for (int before = 0; before < searchesBefore; ++before)
        search.start(before % 2 == 0 ? QStringLiteral("shake") : QStringLiteral("creme"));
    search.start(QStringLiteral("recipe 1"));
    QVERIFY(received.waitForEnd());
    QVERIFY(received.outcome && *received.outcome);
    QList<qint64> expected{1};
    for (qint64 first = 10; first <= Recipes; first *= 10) {
        for (qint64 id = first; id < 2 * first && id <= Recipes; ++id)
            expected << id;
    }
    QCOMPARE(received.ids, expected);
    QTest::qWait(50);
    QCOMPARE(received.finished, 1);
    if (searchesBefore > 1)
        QVERIFY2(searched <= searchesBefore / 2, qPrintable(QString::number(searched)));
}

void BackgroundSearchTest::newSearchDropsWhatTheOneBeforeFoundButDidNotHandOver_data()
{
    QTest::addColumn<bool>("whileHandingOver");
    QTest::newRow("found, none handed over") << false;
    QTest::newRow("while the first of several batches is taken in") << true;
}

// A keystroke while recipes stream in: what the search before found and had not handed over yet,
// several blocks and the one being filled, never arrives; the new search's recipes arrive whole
// across the blocks they fill.
void BackgroundSearchTest::newSearchDropsWhatTheOneBeforeFoundButDidNotHandOver()
{
    QFETCH(bool, whileHandingOver);
    auto searcher = std::make_unique<PausingSearcher>();
    PausingSearcher &paused = *searcher;
    BackgroundSearch search(std::move(searcher));
    Received received(search);
    search.start(QStringLiteral("1"));
    paused.found.acquire();
    QVERIFY(QTest::qWaitFor([&received] { return !received.ids.isEmpty(); }));
    QCOMPARE(received.ids, QList<qint64>{1});
    // The rest is found while this thread, the only one that takes recipes in, is busy.
    paused.letGo.release();
    paused.found.acquire();
    bool started = false;
    const auto startAnother = [&] {
        started = true;
        search.start(QStringLiteral("100001"));
        received.rows.clear();
    };
    if (whileHandingOver) {
        // As the window's own handling of a batch would, a keystroke's.
        const QMetaObject::Connection once = connect(&search, &BackgroundSearch::found, this, [&] {
            if (!started)
                startAnother();
        });
        QVERIFY(QTest::qWaitFor([&started] { return started; }));
        disconnect(once);
    } else {
        startAnother();
    }
    paused.letGo.release();
    for (int pause = 0; pause < 2; ++pause) {
        paused.found.acquire();
        paused.letGo.release();
    }
    QVERIFY(received.waitForEnd());
    QCOMPARE(received.rows, recipeRows(100001, PausingSearcher::Rows));
    QCOMPARE(received.finished, 1);
    // Found faster than taken in, they still come a bounded batch at a time.
    QVERIFY2(received.largestBatch <= BackgroundSearch::MostBlockRows,
             qPrintable(QString::number(received.largestBatch)));
}

// A term as long as a pasted page, finding a recipe whose name is as long: a recipe longer than a
// block's room comes whole.
void BackgroundSearchTest::veryLongTermFindsItsRecipe()
{
    QFETCH(QString, kind);
    QVERIFY(openStore(Recipes));
    const QString term = QStringLiteral("ab").repeated(50000);
    QVERIFY(m_backend->exec(
        QStringLiteral("INSERT INTO Items(id,category,name) VALUES(%1,'Alcoholic','%2')").arg(Recipes + 1).arg(term)));
    BackgroundSearch search(m_store->searcher());
    Received received(search);
    search.start(term.toUpper());
    QVERIFY(received.waitForEnd());
    QVERIFY(received.outcome && *received.outcome);
    QCOMPARE(received.rows, QStringList{term + QStringLiteral("|Alcoholic")});
    QCOMPARE(received.ids, QList<qint64>{Recipes + 1});
}

// The rows kept stay where they are while the block fills: the window reads them meanwhile.
void BackgroundSearchTest::blocksNeverMoveWhatTheyKeep()
{
    FoundRecipes block(2);
    const QByteArray longName(100000, 'x');
    QVERIFY(block.fits(longName, "Alcoholic"));
    QVERIFY(block.fits("Latte", "Non-Alcoholic"));
    block.append("Latte", "Non-Alcoholic", 7);
    const char *kept = block.name(0).data();
    QVERIFY(!block.fits(longName, "Alcoholic"));
    QVERIFY(block.fits(QByteArrayView(), QByteArrayView()));
    block.append(QByteArrayView(), QByteArrayView(), 8);
    QVERIFY(!block.fits(QByteArrayView(), QByteArrayView()));
    QCOMPARE(block.size(), 2);
    QVERIFY(block.name(0).data() == kept);
    QCOMPARE(block.name(0), QByteArrayView("Latte"));
    QCOMPARE(block.category(0), QByteArrayView("Non-Alcoholic"));
    QCOMPARE(block.id(0), qint64(7));
    QVERIFY(block.name(1).isEmpty() && block.category(1).isEmpty());
    QCOMPARE(block.id(1), qint64(8));
    // An empty block takes a recipe however long.
    FoundRecipes empty(2);
    empty.append(longName, "Alcoholic", 9);
    QCOMPARE(empty.name(0), QByteArrayView(longName));
    QCOMPARE(empty.category(0), QByteArrayView("Alcoholic"));
}

void BackgroundSearchTest::searcherStopsSoonAfterBeingTold()
{
    QVERIFY(openStore(Recipes));
    std::atomic<bool> stop{false};
    int found = 0;
    const Outcome<void> searched = m_store->searcher()->search(
        QStringLiteral("recipe"),
        [&](QByteArrayView, QByteArrayView, qint64) {
            ++found;
            stop = true;
        },
        stop);
    QVERIFY(searched);
    QVERIFY2(found >= 1 && found < 100, qPrintable(QString::number(found)));
}

void BackgroundSearchTest::failuresArriveAsOutcomes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("failure");
    QTest::newRow("sqlite: damaged file") << "sqlite" << int(Failure::Damaged);
    QTest::newRow("postgres: server gone") << "postgres" << int(Failure::Unreachable);
}

void BackgroundSearchTest::failuresArriveAsOutcomes()
{
    QFETCH(QString, kind);
    QFETCH(int, failure);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("damaged.rsd"));
    std::unique_ptr<RecipeStore> store;
    if (kind == QLatin1String("sqlite")) {
        QVERIFY(makeDamagedDatabase(file));
        store = SqliteRecipeStore::openExisting(file);
    } else {
        QVERIFY(openStore(Recipes));
        store = std::move(m_store);
        m_server->stop();
    }
    QVERIFY(store);
    {
        BackgroundSearch search(store->searcher());
        Received received(search);
        search.start(QStringLiteral("recipe"));
        QVERIFY(received.waitForEnd());
        QVERIFY(received.outcome && !*received.outcome);
        QCOMPARE(int(received.outcome->failure().kind), failure);
        QVERIFY(!received.outcome->failure().reason.isEmpty());
    }
    if (kind == QLatin1String("postgres"))
        QVERIFY(m_server->start());
}

// Outside WAL mode a reading statement keeps writers from committing: a search of a large file
// lets another program's write in while it runs.
void BackgroundSearchTest::writerCommitsWhileTheFileIsSearched()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("recipes.rsd"));
    QVERIFY(makeFortyRecipeDatabase(file));
    SqliteRecipeStore store(ShortBusyTimeoutMs);
    QVERIFY(store.open(file));
    std::atomic<bool> committed{false};
    bool committedDuringSearch = false;
    std::thread writer;
    const std::atomic<bool> never{false};
    // Each recipe found takes a while to take in, so that the search outlasts the writer's wait.
    const Outcome<void> searched = store.searcher()->search(
        QStringLiteral("recipe"),
        [&](QByteArrayView, QByteArrayView, qint64) {
            if (!writer.joinable()) {
                writer = std::thread([&file, &committed] {
                    SqliteDatabase other;
                    committed = other.open(file, 5000)
                        && other.execute("BEGIN IMMEDIATE; INSERT INTO Items(name) VALUES('theirs'); COMMIT");
                });
            }
            committedDuringSearch = committedDuringSearch || committed;
            QThread::msleep(10);
        },
        never);
    writer.join();
    QVERIFY(searched);
    QVERIFY(committed);
    QVERIFY(committedDuringSearch);
}

// Another program kept a recipe whose directions take longer to read than a slice of the search
// lasts: the search still gets past it, to the recipes after it.
void BackgroundSearchTest::recipeLongerThanASliceIsSearched()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("recipes.rsd"));
    QVERIFY(makeFortyRecipeDatabase(file));
    {
        SqliteDatabase other;
        QVERIFY(other.open(file, 5000));
        QVERIFY(other.execute("INSERT INTO Items(id,category,name,preparation) VALUES"
                              "(100,'Alcoholic','Long',printf('%.*c',100000000,'x')),(101,'Alcoholic','Brulee','')"));
    }
    SqliteRecipeStore store;
    QVERIFY(store.open(file));
    BackgroundSearch search(store.searcher());
    Received received(search);
    search.start(QStringLiteral("brulee"));
    QVERIFY(received.waitForEnd());
    QVERIFY(received.outcome && *received.outcome);
    QCOMPARE(received.ids, QList<qint64>{101});
}

void BackgroundSearchTest::stopsWithoutWaitingForTheServer_data()
{
    QTest::addColumn<bool>("serverPaused");
    QTest::newRow("the table locked by another session") << false;
    QTest::newRow("the server stopped answering") << true;
}

// Another session holds the table, or the server stopped answering, while a search waits for its
// first recipe: a new search need not wait for it, and finds its recipes once the server lets it;
// the window or the program that ends need not wait either.
void BackgroundSearchTest::stopsWithoutWaitingForTheServer()
{
    QFETCH(bool, serverPaused);
    const QString database = m_server->unusedDatabaseName();
    const QString uri = m_server->createDatabase(database);
    PostgresRecipeStore store;
    QVERIFY(store.open(uri));
    QVERIFY(m_server->exec(database, QStringLiteral("INSERT INTO Items(category,name) VALUES('Alcoholic','Latte')")));
    auto search = std::make_unique<BackgroundSearch>(store.searcher());
    Received received(*search);
    search->start(QStringLiteral("latte"));
    QVERIFY(received.waitForEnd());

    PgConnection other;
    QVERIFY(other.open(uri));
    const auto hold = [&] {
        if (serverPaused)
            m_server->pause();
        return serverPaused || (other.execute("BEGIN") && other.execute("LOCK TABLE Items"));
    };
    const auto letGo = [&] { serverPaused ? m_server->resume() : void(other.execute("COMMIT")); };
    QVERIFY(hold());
    search->start(QStringLiteral("shake"));
    QTest::qWait(300);
    received.rows.clear();
    received.finished = 0;
    search->start(QStringLiteral("latte"));
    QTest::qWait(300);
    letGo();
    QVERIFY(received.waitForEnd());
    QVERIFY(received.outcome && *received.outcome);
    QCOMPARE(received.rows, QStringList{QStringLiteral("Latte|Alcoholic")});

    QVERIFY(hold());
    // Lets the search go in the end, should it wait after all.
    QSemaphore stopped;
    std::thread release([&] {
        stopped.tryAcquire(1, 10000);
        letGo();
    });
    search->start(QStringLiteral("shake"));
    QTest::qWait(300);
    QElapsedTimer stopping;
    stopping.start();
    search.reset();
    const qint64 took = stopping.elapsed();
    stopped.release();
    release.join();
    QVERIFY2(took < 2000, qPrintable(QString::number(took)));
}

void BackgroundSearchTest::serverGoneMidSearchIsAFailure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

// The server ends every session while the recipes stream in: the search ends, and says why.
void BackgroundSearchTest::serverGoneMidSearchIsAFailure()
{
    QVERIFY(openStore(100000));
    const std::atomic<bool> never{false};
    int found = 0;
    const Outcome<void> searched = m_store->searcher()->search(
        QStringLiteral("recipe"),
        [&](QByteArrayView, QByteArrayView, qint64) {
            if (++found == 1)
                m_server->stop();
        },
        never);
    const bool restarted = m_server->start();
    QVERIFY(!searched);
    QCOMPARE(searched.failure().kind, Failure::Unreachable);
    QVERIFY(found < 100000);
    QVERIFY(restarted);
}

QTEST_GUILESS_MAIN(BackgroundSearchTest)
#include "tst_backgroundsearch.moc"
