#include "main_window/recipelistmodel.h"
#include "support/outcomes.h"
#include "support/pgserver.h"
#include "support/sqlitefixture.h"
#include "support/storebackends.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The recipe list read a page at a time, and kept in step with changes row by row, on each kind
// of store. After every change the rows must be exactly what a full read of the list's query
// gives, as far as they were fetched, and all of it once fetched to the end.
class ListFetchingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fetchesPageByPage_data() { StoreBackend::addKindRows(); }
    void fetchesPageByPage();
    void followsChangesInPlace_data();
    void followsChangesInPlace();
    void categoryChangesHalfWay_data() { StoreBackend::addKindRows(); }
    void categoryChangesHalfWay();
    void noticesAnotherProgramBetweenFetches();
    void failedReadStopsFetching();
    void lockedReadIsTriedAgainWhenAsked_data();
    void lockedReadIsTriedAgainWhenAsked();

private:
    // A fresh book of either kind with Listed recipes of the shown category between as many of the
    // other, ids 10 apart, and the model listing the shown category.
    bool start(const QString &kind);
    // "name|id" of each row of a full read of the query, as far as the id when one is given.
    QStringList fullRead(std::optional<qint64> through = std::nullopt) const;
    QStringList modelRows() const;

    std::unique_ptr<PgServer> m_server;
    std::unique_ptr<StoreBackend> m_backend;
    std::unique_ptr<RecipeStore> m_store;
    std::unique_ptr<RecipeListModel> m_model;
};

namespace {

const QString Shown = QStringLiteral("Non-Alcoholic");
const QString Other = QStringLiteral("Alcoholic");
constexpr int Listed = 3 * RecipeListModel::FetchedRows + 17;

enum class Change {
    Add,
    AddInside,
    Remove,
    RemoveLastFetched,
    RemoveLastListed,
    Rename,
    MoveAway,
    Renumber,
    RemoveAll
};
enum class Fetched { FirstPage, All };
// What the user does that needs rows the list has not read yet.
enum class Ask { End, ServiceModeNext, FoundRecipe, OurAdd };

// The id of the recipe the change concerned; 0 when it was more than one.
qint64 change(Change change, bool theirs, RecipeStore &store, StoreBackend &backend, RecipeListModel &model)
{
    const qint64 inside = model.id(40);
    const qint64 lastFetched = model.id(model.rowCount() - 1);
    const qint64 lastListed = 10 * (2 * Listed - 1);
    const auto edited = [&](qint64 id, const QString &category, const QString &name) {
        const Outcome<Recipe> original = store.find(id);
        Recipe changed = *original;
        changed.category = category;
        changed.name = name;
        return succeeded(store.update(*original, changed)) ? id : -1;
    };
    switch (change) {
    case Change::Add:
        if (theirs)
            return backend.exec(
                       QStringLiteral("INSERT INTO Items(id, category, name) VALUES (100000, '%1', 'New')").arg(Shown))
                ? 100000
                : -1;
        return *store.add(Recipe{0, Shown, QStringLiteral("New"), {}, {}, {}});
    case Change::AddInside: {
        // Ours puts back a recipe it removed, as Undo does.
        const qint64 id = theirs ? inside + 1 : inside;
        if (theirs)
            return backend.exec(QStringLiteral("INSERT INTO Items(id, category, name) VALUES (%1, '%2', 'Inside')")
                                    .arg(id)
                                    .arg(Shown))
                ? id
                : -1;
        const RecipeStore::StoredRow removed = rowOf(store.snapshot(id));
        if (!removed || !succeeded(store.remove(id)))
            return -1;
        model.followRecipe(id);
        return model.row(id) < 0 && succeeded(store.replace(nullptr, removed.get())) ? id : -1;
    }
    case Change::Remove:
    case Change::RemoveLastFetched:
    case Change::RemoveLastListed: {
        const qint64 id = change == Change::Remove ? inside
            : change == Change::RemoveLastFetched  ? lastFetched
                                                   : lastListed;
        if (theirs)
            return backend.exec(QStringLiteral("DELETE FROM Items WHERE id=%1").arg(id)) ? id : -1;
        return succeeded(store.remove(id)) ? id : -1;
    }
    case Change::Rename:
        if (theirs)
            return backend.exec(
                       QStringLiteral("UPDATE Items SET name='Renamed, longer than before' WHERE id=%1").arg(inside))
                ? inside
                : -1;
        return edited(inside, Shown, QStringLiteral("Renamed, longer than before"));
    case Change::MoveAway:
        if (theirs)
            return backend.exec(QStringLiteral("UPDATE Items SET category='%1' WHERE id=%2").arg(Other).arg(inside))
                ? inside
                : -1;
        return edited(inside, Other, QStringLiteral("Moved"));
    case Change::Renumber:
        // Some fetched rows go before all others, some after all, and their names change too.
        return backend.exec(QStringLiteral("UPDATE Items SET id=CASE WHEN id<2000 THEN -id ELSE id+1000000 END, "
                                           "name=name || '*' WHERE id % 30 = 10"))
            ? 0
            : -1;
    case Change::RemoveAll: return backend.exec(QStringLiteral("DELETE FROM Items")) ? 0 : -1;
    }
    return -1;
}

} // namespace

void ListFetchingTest::initTestCase()
{
    m_server = std::make_unique<PgServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
}

void ListFetchingTest::cleanupTestCase()
{
    m_model.reset();
    m_store.reset();
    m_backend.reset();
    m_server.reset();
}

bool ListFetchingTest::start(const QString &kind)
{
    m_model.reset();
    m_store.reset();
    m_backend = StoreBackend::make(kind, m_server.get());
    m_store = m_backend->open();
    const bool filled = m_store
        && m_backend->exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                           "INSERT INTO Items(id, category, name) SELECT 10*i, CASE i % 2 WHEN 1 THEN '%2' "
                           "ELSE '%3' END, 'Recipe ' || i FROM n")
                .arg(2 * Listed)
                .arg(Shown, Other))
        // Ids given by hand leave the server's own counter behind.
        && (kind != QLatin1String("postgres")
            || m_backend->exec(
                QStringLiteral("SELECT setval(pg_get_serial_sequence('items', 'id'), max(id)) FROM Items")));
    if (!filled) {
        QTest::qFail("the book could not be filled", __FILE__, __LINE__);
        return false;
    }
    m_model = std::make_unique<RecipeListModel>();
    m_model->listCategory(*m_store, Shown);
    return true;
}

QStringList ListFetchingTest::fullRead(std::optional<qint64> through) const
{
    QStringList rows;
    for (const QStringList &row :
         m_backend->rows(QStringLiteral("SELECT name, id FROM Items WHERE category='%1' ORDER BY id").arg(Shown)))
        if (!through || row[1].toLongLong() <= *through)
            rows << row[0] + QLatin1Char('|') + row[1];
    return rows;
}

QStringList ListFetchingTest::modelRows() const
{
    QStringList rows;
    for (int row = 0; row < m_model->rowCount(); ++row)
        rows << m_model->name(row) + QLatin1Char('|') + QString::number(m_model->id(row));
    return rows;
}

void ListFetchingTest::fetchesPageByPage()
{
    QFETCH(QString, kind);
    QVERIFY(start(kind));
    QCOMPARE(m_model->rowCount(), RecipeListModel::FetchedRows);
    QCOMPARE(modelRows(), fullRead().mid(0, RecipeListModel::FetchedRows));
    QVERIFY(m_model->canFetchMore({}));
    m_model->fetchMore({});
    QCOMPARE(modelRows(), fullRead().mid(0, 2 * RecipeListModel::FetchedRows));

    const qint64 far = 10 * (2 * (Listed - 5) + 1);
    m_model->fetchThrough(far);
    QVERIFY(m_model->row(far) >= 0);
    QCOMPARE(modelRows(), fullRead(m_model->id(m_model->rowCount() - 1)));
    m_model->fetchAll();
    QCOMPARE(m_model->rowCount(), Listed);
    QCOMPARE(modelRows(), fullRead());
    QVERIFY(!m_model->canFetchMore({}));

    // A category with no recipe has nothing more to fetch.
    m_model->listCategory(*m_store, QStringLiteral("Tea"));
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(!m_model->canFetchMore({}));
}

void ListFetchingTest::followsChangesInPlace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("theirs"); // another program's change, followed by reading the fetched rows again
    QTest::addColumn<Fetched>("fetched");
    const std::pair<const char *, Change> changes[]{
        {"add", Change::Add},
        {"add inside", Change::AddInside},
        {"remove", Change::Remove},
        {"remove the last fetched", Change::RemoveLastFetched},
        {"remove the last listed", Change::RemoveLastListed},
        {"rename", Change::Rename},
        {"move to the other category", Change::MoveAway},
        {"renumber", Change::Renumber},
        {"remove all", Change::RemoveAll},
    };
    for (const QString &kind : StoreBackend::kinds())
        for (const auto &[name, change] : changes)
            for (const bool theirs : {false, true})
                for (const Fetched fetched : {Fetched::FirstPage, Fetched::All}) {
                    if (!theirs && (change == Change::Renumber || change == Change::RemoveAll))
                        continue;
                    QTest::addRow("%s, %s, %s, %s", qPrintable(kind), name, theirs ? "theirs" : "ours",
                                  fetched == Fetched::All ? "all fetched" : "first page fetched")
                        << kind << change << theirs << fetched;
                }
}

void ListFetchingTest::followsChangesInPlace()
{
    QFETCH(QString, kind);
    QFETCH(Change, change);
    QFETCH(bool, theirs);
    QFETCH(Fetched, fetched);
    QVERIFY(start(kind));
    if (fetched == Fetched::All)
        m_model->fetchAll();
    QItemSelectionModel selection(m_model.get());
    const qint64 selected = m_model->id(2);
    selection.setCurrentIndex(m_model->index(2), QItemSelectionModel::ClearAndSelect);
    const QStringList before = modelRows();
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy failures(m_model.get(), &RecipeListModel::readFailed);

    const qint64 id = ::change(change, theirs, *m_store, *m_backend, *m_model);
    QVERIFY(id >= 0);
    if (theirs)
        m_model->readAgain();
    else
        m_model->followRecipe(id);

    QCOMPARE(resets.count(), 0);
    QCOMPARE(failures.count(), 0);
    const QStringList expected = fetched == Fetched::All
        ? fullRead()
        : fullRead(before.size() > 0 ? std::optional(before.last().section('|', 1).toLongLong()) : std::nullopt);
    // The last fetched row may be gone: the rows then end at the one before it.
    QCOMPARE(modelRows(), expected);
    if (const int row = m_model->row(selected); row >= 0)
        QVERIFY(selection.isRowSelected(row));
    else
        QVERIFY(!selection.hasSelection());

    m_model->fetchAll();
    QCOMPARE(modelRows(), fullRead());
    QCOMPARE(failures.count(), 0);
}

void ListFetchingTest::categoryChangesHalfWay()
{
    QFETCH(QString, kind);
    QVERIFY(start(kind));
    m_model->fetchMore({});
    m_model->listCategory(*m_store, Other);
    QCOMPARE(m_model->rowCount(), RecipeListModel::FetchedRows);
    QCOMPARE(m_model->id(0), qint64(20));
    QVERIFY(
        m_backend->exec(QStringLiteral("INSERT INTO Items(id, category, name) VALUES (15, '%1', 'Mine')").arg(Shown)));
    m_model->fetchAll();
    QStringList other;
    for (const QStringList &row :
         m_backend->rows(QStringLiteral("SELECT name, id FROM Items WHERE category='%1' ORDER BY id").arg(Other)))
        other << row[0] + QLatin1Char('|') + row[1];
    QCOMPARE(modelRows(), other);
}

void ListFetchingTest::noticesAnotherProgramBetweenFetches()
{
    // Another program's commit to the local file is noticed at the next fetch, and at the next
    // change of ours, by the file's counter of commits.
    QVERIFY(start(StoreBackend::kinds().first()));
    const qint64 gone = m_model->id(3);
    QVERIFY(m_backend->exec(QStringLiteral("DELETE FROM Items WHERE id=%1").arg(gone)));
    m_model->fetchMore({});
    QCOMPARE(m_model->row(gone), -1);
    QCOMPARE(modelRows(), fullRead(m_model->id(m_model->rowCount() - 1)));
    QVERIFY(m_model->rowCount() > RecipeListModel::FetchedRows);

    QVERIFY(m_backend->exec(QStringLiteral("UPDATE Items SET name='Theirs' WHERE id=%1").arg(m_model->id(5))));
    const qint64 ours = m_model->id(7);
    QVERIFY(succeeded(m_store->remove(ours)));
    m_model->followRecipe(ours);
    QCOMPARE(m_model->name(5), QStringLiteral("Theirs"));
    QCOMPARE(m_model->row(ours), -1);
    QCOMPARE(modelRows(), fullRead(m_model->id(m_model->rowCount() - 1)));
}

void ListFetchingTest::failedReadStopsFetching()
{
    QVERIFY(start(StoreBackend::kinds().first()));
    QSignalSpy failures(m_model.get(), &RecipeListModel::readFailed);
    QVERIFY(m_backend->exec(QStringLiteral("DROP TABLE Items")));
    m_model->fetchMore({});
    QCOMPARE(failures.count(), 1);
    QCOMPARE(m_model->rowCount(), RecipeListModel::FetchedRows);
    QVERIFY(!m_model->canFetchMore({}));
}

void ListFetchingTest::lockedReadIsTriedAgainWhenAsked_data()
{
    QTest::addColumn<bool>("firstPage"); // the lock refuses the list's first page, else its second
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<QString>("theirs"); // what the lock's holder commits as it lets go; else it writes nothing
    const std::pair<const char *, Ask> asks[]{
        {"End", Ask::End},
        {"service mode's next recipe", Ask::ServiceModeNext},
        {"a recipe found far down", Ask::FoundRecipe},
        {"a recipe of ours added", Ask::OurAdd},
    };
    for (const auto &[name, ask] : asks) {
        for (const bool firstPage : {true, false})
            QTest::addRow("%s page locked, %s", firstPage ? "first" : "second", name) << firstPage << ask << QString();
        // The count of commits could not be read under the lock; the change must still be noticed.
        QTest::addRow("second page locked, a fetched row deleted meanwhile, %s", name)
            << false << ask << QStringLiteral("DELETE FROM Items WHERE id=70; COMMIT");
    }
}

void ListFetchingTest::lockedReadIsTriedAgainWhenAsked()
{
    // A lock that another program holds while the list is read, and then lets go of without a
    // change, must not leave the list short of its end for good, nor the user waiting for ever.
    QFETCH(bool, firstPage);
    QFETCH(Ask, ask);
    QFETCH(QString, theirs);
    QVERIFY(start(StoreBackend::kinds().first()));
    const QString file
        = m_backend->rows(QStringLiteral("SELECT file FROM pragma_database_list WHERE name='main'")).value(0).value(0);
    const qint64 far = 10 * (2 * (Listed - 5) + 1);
    qint64 added = 0;
    const auto askForMore = [&] {
        switch (ask) {
        case Ask::End: m_model->fetchAll(); break;
        case Ask::ServiceModeNext: m_model->fetchThroughRow(300); break;
        case Ask::FoundRecipe: m_model->fetchThrough(far); break;
        case Ask::OurAdd:
            if (const Outcome<qint64> id = m_store->add(Recipe{0, Shown, QStringLiteral("Ours"), {}, {}, {}});
                succeeded(id))
                added = *id;
            m_model->followRecipe(added);
            break;
        }
    };
    QSignalSpy failures(m_model.get(), &RecipeListModel::readFailed);
    {
        SqliteFixture::OpenTransaction lock(file, "BEGIN EXCLUSIVE");
        QVERIFY(lock.held());
        if (firstPage)
            m_model->listCategory(*m_store, Shown);
        else
            m_model->fetchMore({});
        QCOMPARE(failures.count(), 1);
        const int fetched = firstPage ? 0 : RecipeListModel::FetchedRows;
        QCOMPARE(m_model->rowCount(), fetched);
        // The view does not try again on its own, each try waiting for the lock anew.
        QVERIFY(!m_model->canFetchMore({}));
        if (ask != Ask::OurAdd) {
            // Asked for while the lock holds: tried once more, and given up.
            askForMore();
            QCOMPARE(failures.count(), 2);
            QCOMPARE(m_model->rowCount(), fetched);
        }
        if (!theirs.isEmpty())
            QVERIFY(lock.exec(theirs));
    }
    askForMore();
    switch (ask) {
    case Ask::End: QCOMPARE(modelRows(), fullRead()); break;
    case Ask::ServiceModeNext: QVERIFY(m_model->rowCount() > 300); break;
    case Ask::FoundRecipe: QVERIFY(m_model->row(far) >= 0); break;
    case Ask::OurAdd:
        QVERIFY(added > 0);
        QVERIFY(m_model->rowCount() > 0);
        break;
    }
    QCOMPARE(modelRows(), fullRead(m_model->id(m_model->rowCount() - 1)));
    m_model->fetchAll();
    QCOMPARE(modelRows(), fullRead());
    QVERIFY(!m_model->canFetchMore({}));
}

QTEST_MAIN(ListFetchingTest)
#include "tst_listfetching.moc"
