#include "main_window/failurereporter.h"
#include "main_window/findwindow.h"
#include "main_window/foundrecipemodel.h"
#include "store/sqliterecipestore.h"
#include "support/child.h"
#include "support/damageddatabase.h"
#include "support/fakedesktop.h"
#include "support/pgserver.h"
#include "support/storebackends.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The find window over each kind of store, its search running beside it: the window answers the
// keyboard while the search runs, lists what is found as it comes, says "Nothing found" only of a
// search that ended without a recipe, and tells what failed the one way.
class FindWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void listsWhatTheLastKeystrokeFinds_data() { StoreBackend::addKindRows(); }
    void listsWhatTheLastKeystrokeFinds();
    void nothingFoundOnlyOnceTheSearchEnded_data() { StoreBackend::addKindRows(); }
    void nothingFoundOnlyOnceTheSearchEnded();
    void returnBeforeAnythingIsFoundChoosesTheFirstFound_data();
    void returnBeforeAnythingIsFoundChoosesTheFirstFound();
    void failuresAreTold_data();
    void failuresAreTold();
    void closingDuringASearchLeavesTheBookWritable_data() { StoreBackend::addKindRows(); }
    void closingDuringASearchLeavesTheBookWritable();

private:
    // A store of the row's kind holding count recipes, "Recipe 1" on; every third one's directions
    // say "Crème brûlée".
    bool openStore(int count);
    // The find window over the store, shown.
    FindWindow *openWindow(RecipeStore &store);
    // Rows shown once the search under way ended.
    QStringList resultsOnceEnded();

    std::unique_ptr<PgServer> m_server;
    std::unique_ptr<StoreBackend> m_backend;
    std::unique_ptr<RecipeStore> m_store;
    std::unique_ptr<FakeDesktop> m_desktop;
    std::unique_ptr<FailureReporter> m_reporter;
    std::unique_ptr<FindWindow> m_window;
};

void FindWindowTest::initTestCase()
{
    m_server = std::make_unique<PgServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
}

void FindWindowTest::cleanupTestCase()
{
    m_server.reset();
}

void FindWindowTest::init()
{
    m_desktop = std::make_unique<FakeDesktop>();
    m_reporter = std::make_unique<FailureReporter>(*m_desktop, nullptr);
}

void FindWindowTest::cleanup()
{
    m_window.reset();
    m_store.reset();
    m_backend.reset();
    m_reporter.reset();
    m_desktop.reset();
}

bool FindWindowTest::openStore(int count)
{
    QFETCH(QString, kind);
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

FindWindow *FindWindowTest::openWindow(RecipeStore &store)
{
    m_window = std::make_unique<FindWindow>(store, *m_reporter);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get()) ? m_window.get() : nullptr;
}

QStringList FindWindowTest::resultsOnceEnded()
{
    bool ended = false;
    connect(m_window->findChild<BackgroundSearch *>(), &BackgroundSearch::finished, this, [&ended] { ended = true; });
    if (!QTest::qWaitFor([&ended] { return ended; }, 30000))
        return {QStringLiteral("no search ended")};
    const auto *found
        = qobject_cast<FoundRecipeModel *>(child<QAbstractItemView>(m_window.get(), "ResultList")->model());
    QStringList rows;
    for (int row = 0; row < found->rowCount(); ++row)
        rows << found->text(row);
    return rows;
}

// Typed a key at a time, each keystroke's search stops the one before: the list ends with what
// the last one found, in the order stored, the first of them current.
void FindWindowTest::listsWhatTheLastKeystrokeFinds()
{
    constexpr int Recipes = 3000;
    QVERIFY(openStore(Recipes));
    FindWindow *window = openWindow(*m_store);
    QVERIFY(window);
    QTest::keyClicks(window->searchField(), QStringLiteral("BRULEE"));
    QStringList expected;
    for (int id = 3; id <= Recipes; id += 3)
        expected << QStringLiteral("Recipe %1 — Alcoholic").arg(id);
    QCOMPARE(resultsOnceEnded(), expected);
    QCOMPARE(child<QAbstractItemView>(window, "ResultList")->currentIndex().row(), 0);
    QVERIFY(child<QLabel>(window, "NothingFoundLabel")->isHidden());
    QCOMPARE(m_desktop->messages, QStringList());
}

void FindWindowTest::nothingFoundOnlyOnceTheSearchEnded()
{
    QVERIFY(openStore(300));
    FindWindow *window = openWindow(*m_store);
    QVERIFY(window);
    QLabel *nothingFound = child<QLabel>(window, "NothingFoundLabel");
    QTest::keyClicks(window->searchField(), QStringLiteral("recipe 3"));
    QCOMPARE(resultsOnceEnded().size(), 12);
    QTest::keyClicks(window->searchField(), QStringLiteral("x"));
    // Typed, the search has only begun: nothing is found yet, which is not "Nothing found".
    QVERIFY(nothingFound->isHidden());
    QCOMPARE(resultsOnceEnded(), QStringList());
    QVERIFY(nothingFound->isVisible());
    QCOMPARE(nothingFound->text(), QStringLiteral("Nothing found"));
}

void FindWindowTest::returnBeforeAnythingIsFoundChoosesTheFirstFound_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("searchedAgain"); // as after a change to the recipes, before anything was found
    for (const QString &kind : StoreBackend::kinds()) {
        QTest::addRow("%s", qPrintable(kind)) << kind << false;
        QTest::addRow("%s, searched again", qPrintable(kind)) << kind << true;
    }
}

// Typed and Return pressed at once: the search has found nothing yet, and the first recipe it
// finds is the one chosen, also when a change to the recipes has the same term searched again.
void FindWindowTest::returnBeforeAnythingIsFoundChoosesTheFirstFound()
{
    QFETCH(bool, searchedAgain);
    QVERIFY(openStore(300));
    FindWindow *window = openWindow(*m_store);
    QVERIFY(window);
    QSignalSpy chosen(window, &FindWindow::recipeChosen);
    QTest::keyClicks(window->searchField(), QStringLiteral("brulee"));
    QTest::keyClick(window->searchField(), Qt::Key_Return);
    if (searchedAgain)
        window->search();
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(resultsOnceEnded().size(), 100);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first(), (QVariantList{qint64(3), QStringLiteral("Recipe 3 — Alcoholic")}));
}

void FindWindowTest::failuresAreTold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // how the message starts
    QTest::newRow("sqlite: damaged file") << "sqlite"
                                          << "The recipe database is damaged: database disk image is malformed\n\n"
                                             "There is no verified backup to restore.";
    QTest::newRow("postgres: server gone") << "postgres"
                                           << "The shared book cannot be reached: ";
}

void FindWindowTest::failuresAreTold()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir folder;
    if (kind == QLatin1String("sqlite")) {
        const QString file = folder.filePath(QStringLiteral("damaged.rsd"));
        QVERIFY(makeDamagedDatabase(file));
        m_store = SqliteRecipeStore::openExisting(file);
    } else {
        QVERIFY(openStore(30));
        m_server->stop();
    }
    FindWindow *window = openWindow(*m_store);
    QVERIFY(window);
    QTest::keyClicks(window->searchField(), QStringLiteral("recipe"));
    resultsOnceEnded();
    const bool restarted = kind == QLatin1String("sqlite") || m_server->start();
    QCOMPARE(m_desktop->messages.size(), 1);
    QVERIFY2(m_desktop->messages.first().startsWith(message), qPrintable(m_desktop->messages.first()));
    // A search that failed did not find nothing: only the failure is told.
    QVERIFY(child<QLabel>(window, "NothingFoundLabel")->isHidden());
    QVERIFY(restarted);
}

// The window closed, or the program quit, while its search runs: the search stops, and no lock
// of its keeps the store from writing.
void FindWindowTest::closingDuringASearchLeavesTheBookWritable()
{
    QVERIFY(openStore(100000));
    FindWindow *window = openWindow(*m_store);
    QVERIFY(window);
    QTest::keyClicks(window->searchField(), QStringLiteral("brulee"));
    const auto *found = child<QAbstractItemView>(window, "ResultList")->model();
    QVERIFY(QTest::qWaitFor([found] { return found->rowCount() > 0; }, 30000));
    m_window.reset();
    QVERIFY(m_store->remove(3));
}

QTEST_MAIN(FindWindowTest)
#include "tst_findwindow.moc"
