/*
 * Checks that SqliteRecipeStore takes a row as another program stored it and writes it back with
 * every column's type and bytes unchanged. Each test starts from a fresh database filled with
 * OddRecipes' SQL; snapshot captures a row, and replace(from, to) swaps the row that matches from
 * for to, where a null from puts a row back and a null to removes one. replace refuses with
 * Failure::Conflict when the table or the row no longer matches its snapshot, and leaves nothing
 * open behind that failure. A held read lock fails a write with Failure::Database and SQLite's
 * message, while a store marked damaged refuses every kind of write with Failure::Damaged.
 */
#include "store/sqliterecipestore.h"
#include "support/oddrecipes.h"
#include "support/outcomes.h"
#include "support/shortbusytimeout.h"
#include "support/sqlitefixture.h"
#include "support/testdatahome.h"

#include <QTest>

// Rows taken as they are stored and put back: the ground under undo and redo.
class StoredRecipesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void removedRowComesBackExactly_data();
    void removedRowComesBackExactly();
    void editedRowComesBackExactly();
    void otherProgramsChangesAreNeverOverwritten_data();
    void otherProgramsChangesAreNeverOverwritten();
    void columnsChangedLaterAreNoticed();
    void lockedDatabaseChangesNothing();
    void damagedDatabaseIsNeverWritten();

private:
    // Passing 0 as the id to leave out gives the list that removedRowComesBackExactly compares
    // with the same call given a real id.
    QList<QVariantList> allRowsExactly() const { return OddRecipes::otherRowsExactly(m_home->databaseFile(), 0); }

    // The data home holds the database file that the store opens in init.
    std::unique_ptr<TestDataHome> m_home;
    std::unique_ptr<SqliteRecipeStore> m_store;
};

// Runs before each test function, and again for each of its data rows, so every row starts from
// the same fixture rows.
void StoredRecipesTest::init()
{
    m_home = std::make_unique<TestDataHome>();
    m_home->makeDatabaseFolder();
    QVERIFY(SqliteFixture::exec(m_home->databaseFile(), OddRecipes::sql()));
    m_store = std::make_unique<SqliteRecipeStore>(ShortBusyTimeoutMs);
    QVERIFY(m_store->open(m_home->databaseFile()));
}

void StoredRecipesTest::cleanup()
{
    // The store is released before the home, so its connection goes before the home's folder does.
    m_store.reset();
    m_home.reset();
}

void StoredRecipesTest::removedRowComesBackExactly_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("texts");
    for (const OddRecipes::Recipe &recipe : OddRecipes::recipes())
        QTest::newRow(recipe.tag) << recipe.id << recipe.texts;
}

// Types and bytes of every column, the date and the id included, as another program wrote them.
void StoredRecipesTest::removedRowComesBackExactly()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, texts);
    const QList<QVariantList> before = allRowsExactly();
    // rowOf yields the captured row, or nothing if the snapshot failed, which the next check
    // catches.
    const std::shared_ptr<const StoredRecipe> stored = rowOf(m_store->snapshot(id));
    QVERIFY(stored);
    QCOMPARE(stored->recipe.id, id);
    const QStringList shown{stored->recipe.category, stored->recipe.preparation, stored->recipe.ingredients,
                            stored->recipe.name, stored->recipe.yield};
    QCOMPARE(shown, texts);

    // Removing the row must leave every other row exactly as it was, and one row fewer.
    QVERIFY(m_store->replace(stored.get(), nullptr));
    QCOMPARE(allRowsExactly(), OddRecipes::otherRowsExactly(m_home->databaseFile(), id));
    QCOMPARE(allRowsExactly().size(), before.size() - 1);
    // Putting the snapshot back must restore the table to the same values and types it had before,
    // the id included.
    QVERIFY(succeeded(m_store->replace(nullptr, stored.get())));
    QCOMPARE(allRowsExactly(), before);
}

void StoredRecipesTest::editedRowComesBackExactly()
{
    const QList<QVariantList> before = allRowsExactly();
    const std::shared_ptr<const StoredRecipe> original = rowOf(m_store->snapshot(2)); // numbers where texts belong
    QVERIFY(original);
    Recipe changed = original->recipe;
    changed.name = QStringLiteral("Renamed");
    // update is given the row as read as well as the new fields.
    QVERIFY(m_store->update(original->recipe, changed));
    const std::shared_ptr<const StoredRecipe> edited = rowOf(m_store->snapshot(2));
    QVERIFY(edited && edited->recipe.sameFields(changed));

    // Swapping the edited row for the original undoes the edit down to the stored types; the swap
    // back redoes it.
    QVERIFY(m_store->replace(edited.get(), original.get()));
    QCOMPARE(allRowsExactly(), before);
    QVERIFY(m_store->replace(original.get(), edited.get()));
    QCOMPARE(m_store->find(2)->name, QStringLiteral("Renamed"));
}

void StoredRecipesTest::otherProgramsChangesAreNeverOverwritten_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("theirs"); // what another program did after the snapshot
    // For rows with putBack, the test removes the snapshot's row first, so the other program's
    // change meets a put back rather than a removal.
    QTest::addColumn<bool>("putBack"); // the step puts the snapshot back instead of removing it
    QTest::newRow("changed a text") << qint64(5) << "UPDATE Items SET name='Theirs' WHERE id=5" << false;
    QTest::newRow("changed only the date") << qint64(5) << "UPDATE Items SET date='2025-01-01' WHERE id=5" << false;
    // A text '1' turned into a blob of the same byte still counts as a change.
    QTest::newRow("text became a blob of its bytes") << qint64(4) << "UPDATE Items SET yield=x'31' WHERE id=4" << false;
    QTest::newRow("deleted") << qint64(5) << "DELETE FROM Items WHERE id=5" << false;
    QTest::newRow("stored another recipe under the id")
        << qint64(5) << "DELETE FROM Items WHERE id=5; INSERT INTO Items(id, name) VALUES(5, 'Theirs')" << true;
    // A new column means the snapshot no longer covers the table, so putting it back is refused.
    QTest::newRow("added a column") << qint64(5) << "ALTER TABLE Items ADD COLUMN price NUMERIC" << true;
}

void StoredRecipesTest::otherProgramsChangesAreNeverOverwritten()
{
    QFETCH(qint64, id);
    QFETCH(QString, theirs);
    QFETCH(bool, putBack);
    std::shared_ptr<const StoredRecipe> stored = rowOf(m_store->snapshot(id));
    QVERIFY(stored);
    if (putBack)
        QVERIFY(m_store->replace(stored.get(), nullptr));
    QVERIFY(SqliteFixture::exec(m_home->databaseFile(), theirs));
    const QList<QVariantList> before = allRowsExactly();

    // Whichever way the step goes, it must fail as a conflict and leave the rows as the other
    // program left them.
    QVERIFY((putBack ? m_store->replace(nullptr, stored.get()) : m_store->replace(stored.get(), nullptr))
                .failedWith(Failure::Conflict));
    QCOMPARE(allRowsExactly(), before);
    // Nothing of the refused step is left open to block the next write.
    QVERIFY(m_store->add(Recipe{0, QStringLiteral("Alcoholic"), QStringLiteral("Next"), {}, {}, {}}));
}

// Rows are put back by the table's columns as they are now, not as they were at the last put back.
void StoredRecipesTest::columnsChangedLaterAreNoticed()
{
    const std::shared_ptr<const StoredRecipe> first = rowOf(m_store->snapshot(5));
    QVERIFY(first);
    // A first remove and put back comes before the new column is added, so column names read then
    // would be out of date for the later put back.
    QVERIFY(m_store->replace(first.get(), nullptr));
    QVERIFY(succeeded(m_store->replace(nullptr, first.get())));
    QVERIFY(SqliteFixture::exec(m_home->databaseFile(),
                                QStringLiteral("ALTER TABLE Items ADD COLUMN label AS (name || yield)")));
    const QList<QVariantList> before = allRowsExactly();
    const std::shared_ptr<const StoredRecipe> stored = rowOf(m_store->snapshot(5));
    QVERIFY(stored);

    QVERIFY(m_store->replace(stored.get(), nullptr));
    QVERIFY(succeeded(m_store->replace(nullptr, stored.get())));
    QCOMPARE(allRowsExactly(), before);
}

void StoredRecipesTest::lockedDatabaseChangesNothing()
{
    const std::shared_ptr<const StoredRecipe> stored = rowOf(m_store->snapshot(5));
    QVERIFY(stored);
    const QList<QVariantList> before = allRowsExactly();
    {
        // Another connection holds a read lock for this block, and the lock is released when the
        // block ends.
        SqliteFixture::ReadLock lock(m_home->databaseFile());
        QVERIFY(lock.held());
        const Outcome<void> replaced = m_store->replace(stored.get(), nullptr);
        QVERIFY(replaced.failedWith(Failure::Database));
        // The reason carries SQLite's own message.
        QCOMPARE(replaced.failure().reason, QStringLiteral("database is locked"));
    }
    QCOMPARE(allRowsExactly(), before);
    // Once the lock is gone the same removal succeeds, so the failed attempt left nothing behind
    // to block it.
    QVERIFY(m_store->replace(stored.get(), nullptr));
}

// Once a read has found the file damaged, no write reaches it, whatever the write.
void StoredRecipesTest::damagedDatabaseIsNeverWritten()
{
    const std::shared_ptr<const StoredRecipe> stored = rowOf(m_store->snapshot(5));
    QVERIFY(stored);
    const QList<QVariantList> before = allRowsExactly();
    // The reason given here must come back unchanged on every refused write.
    m_store->markDamaged(QStringLiteral("database disk image is malformed"));
    const Recipe recipe = stored->recipe;
    Recipe changed = recipe;
    changed.name = QStringLiteral("Changed");
    // One write of each kind: add, update, remove and replace.
    const QList<std::function<Outcome<void>()>> writes{
        [&] { return withoutValue(m_store->add(recipe)); },
        [&] { return withoutValue(m_store->update(recipe, changed)); },
        [&] { return m_store->remove(recipe.id); },
        [&] { return m_store->replace(stored.get(), nullptr); },
    };
    for (const auto &write : writes) {
        const Outcome<void> written = write();
        QVERIFY(written.failedWith(Failure::Damaged));
        QCOMPARE(written.failure().reason, QStringLiteral("database disk image is malformed"));
    }
    QCOMPARE(allRowsExactly(), before);
}

QTEST_GUILESS_MAIN(StoredRecipesTest)
#include "tst_storedrecipes.moc"
