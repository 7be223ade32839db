/*
 * Tests the version history a recipe store keeps of Items. Most cases run against both an SQLite
 * file and a PostgreSQL database through StoreBackend, whose _data helper adds one row per kind. A
 * single PgServer serves the whole run, and openStore keeps a test's backend, so a second call
 * reopens the same book as a new start would; tests reset m_backend first when they want a fresh
 * one. Changes are made through the store and also straight through the backend, as another
 * program would make them. They are read back with history, deletedRecipes, storedVersion and
 * snapshot. Tests that open their own SqliteRecipeStore or PostgresRecipeStore check locking, file
 * size limits, access rights and how changes are signed.
 */
#include "store/postgresrecipestore.h"
#include "store/recipestore.h"
#include "store/sqliterecipestore.h"
#include "support/filesizelimit.h"
#include "support/outcomes.h"
#include "support/pgserver.h"
#include "support/shortbusytimeout.h"
#include "support/sqlitefixture.h"
#include "support/storebackends.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

// The history every store keeps of its recipes, run on each kind from the same table of cases.
class RecipeHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Data methods that call StoreBackend::addKindRows give one row per kind of store. The others
    // build their own rows with a kind column, or, for tests that open their own store, have no
    // kind at all.
    void everyChangeIsKept_data() { StoreBackend::addKindRows(); }
    void everyChangeIsKept();
    void olderBookGainsItsHistory_data() { StoreBackend::addKindRows(); }
    void olderBookGainsItsHistory();
    void restoredVersionIsExactAndOneEdit_data() { StoreBackend::addKindRows(); }
    void restoredVersionIsExactAndOneEdit();
    void newRecipeStartsAHistoryOfItsOwn_data();
    void newRecipeStartsAHistoryOfItsOwn();
    void deletedRecipesLeaveThoseBroughtBack_data() { StoreBackend::addKindRows(); }
    void deletedRecipesLeaveThoseBroughtBack();
    void deletedRecipeIsBackOnlyWhenItsTwinIsAddedLater_data();
    void deletedRecipeIsBackOnlyWhenItsTwinIsAddedLater();
    void deletedRecipeComesBackWholeUnderNewId_data();
    void deletedRecipeComesBackWholeUnderNewId();
    void deletedRecipeTakesDefaultOfColumnAddedSince_data();
    void deletedRecipeTakesDefaultOfColumnAddedSince();
    void foreignHistoryTableLeavesChangesAlone_data();
    void foreignHistoryTableLeavesChangesAlone();
    void changeRefusedBesideForeignHistoryIsRefusedWhole_data();
    void changeRefusedBesideForeignHistoryIsRefusedWhole();
    void historyChangedByAnotherProgramIsMadeAgain_data();
    void historyChangedByAnotherProgramIsMadeAgain();
    void refusedRestoreLeavesNoColumnsOfItsOwnBehind();
    void fullDiskFailsChangeAndVersionTogether();
    void ownChangesAreSignedWithoutAnAccount_data();
    void ownChangesAreSignedWithoutAnAccount();
    void restoredOldBackupGainsHistoryAndIndex();
    void startedWhereItMayNotWriteKeepsItsHistory_data();
    void startedWhereItMayNotWriteKeepsItsHistory();
    void serverUserWithoutHistoryRightsIsTold();
    void serverUserCannotActAsTheHistorysOwner_data();
    void serverUserCannotActAsTheHistorysOwner();

private:
    // Takes kind from the current data row, so only tests whose data has a kind column may call
    // it. The old store is closed before the new one opens, and the return says whether it opened.
    bool openStore();
    // Who the history names for this store's own changes.
    QString ownName() const;
    QList<RecipeVersion> versionsOf(qint64 id);

    // m_server lives for the whole run. m_backend is the book the current test works on, and
    // m_store is the store open on it. cleanupTestCase resets them store first, then backend, then
    // server.
    std::unique_ptr<PgServer> m_server;
    std::unique_ptr<StoreBackend> m_backend;
    std::unique_ptr<RecipeStore> m_store;
};

namespace {

const QString Fields = QStringLiteral("category,name,yield,ingredients,preparation");
// Every column is read with an IS NULL flag beside it, so a NULL and an empty text, which may read
// alike as strings, still compare unequal.
const QString ExactRows = QStringLiteral(
    "SELECT id,date,category,name,yield,ingredients,preparation,date IS NULL,category IS NULL,name IS NULL,"
    "yield IS NULL,ingredients IS NULL,preparation IS NULL FROM Items ORDER BY id");

// Every recipe is in category Alcoholic, with yield 1 and preparation "Pour.", so tests vary only
// the name and the ingredients.
Recipe recipe(const QString &name, const QString &ingredients = QStringLiteral("Espresso\nMilk"))
{
    return Recipe{0, QStringLiteral("Alcoholic"), name, QStringLiteral("1"), ingredients, QStringLiteral("Pour.")};
}

} // namespace

void RecipeHistoryTest::initTestCase()
{
    m_server = std::make_unique<PgServer>();
    // If the server does not start, this fails and shows the server's error.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
}

void RecipeHistoryTest::cleanupTestCase()
{
    m_store.reset();
    m_backend.reset();
    m_server.reset();
}

bool RecipeHistoryTest::openStore()
{
    QFETCH(QString, kind);
    m_store.reset();
    if (!m_backend)
        m_backend = StoreBackend::make(kind, m_server.get());
    m_store = m_backend->open();
    if (!m_store)
        QTest::qFail("the store did not open", __FILE__, __LINE__);
    return bool(m_store);
}

QString RecipeHistoryTest::ownName() const
{
    // A shared store gives session_user as the backend's connection sees it. A file store gives
    // the login name that SqliteRecipeStore reports for the process.
    return m_store->isShared() ? m_backend->rows(QStringLiteral("SELECT session_user")).value(0).value(0)
                               : SqliteRecipeStore::loginName();
}

QList<RecipeVersion> RecipeHistoryTest::versionsOf(qint64 id)
{
    // Versions arrive newest first. A failed read gives an empty list, so a size check fails
    // rather than the caller stopping on the outcome.
    QList<RecipeVersion> versions;
    const Outcome<void> read = m_store->history(id, [&](const RecipeVersion &version) { versions << version; });
    return succeeded(read) ? versions : QList<RecipeVersion>{};
}

void RecipeHistoryTest::everyChangeIsKept()
{
    // A new backend, so this id's history holds only the changes made here.
    m_backend.reset();
    QVERIFY(openStore());
    // The window starts one second early and ends at each check's current time, and every
    // version's time must fall inside it.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1);
    const Outcome<qint64> id = m_store->add(recipe(QStringLiteral("Cappuccino")));
    QVERIFY(succeeded(id));
    Recipe original = *m_store->find(*id);
    Recipe changed = original;
    changed.ingredients = QStringLiteral("Espresso\nOat milk");
    changed.preparation = QStringLiteral("Foam.");
    // The store's own edit changes ingredients and preparation only, fields 3 and 4 in the order
    // of Fields. The update and delete that follow go straight through the backend.
    QVERIFY(succeeded(m_store->update(original, changed)));
    QVERIFY(m_backend->exec(QStringLiteral("UPDATE Items SET name='Theirs' WHERE id=%1").arg(*id)));
    QVERIFY(m_backend->exec(QStringLiteral("DELETE FROM Items WHERE id=%1").arg(*id)));

    const QList<RecipeVersion> versions = versionsOf(*id);
    QCOMPARE(versions.size(), 4);
    const QString me = ownName();
    // On the server, the session says who; in a file, only Brewlio can.
    const QString them = m_store->isShared() ? me : QString();
    // Newest first: the direct deletion with no fields, the direct rename of field 1, the store's
    // edit, and the add, which lists all five fields.
    const QList<RecipeVersion::Change> changes{RecipeVersion::Deleted, RecipeVersion::Edited, RecipeVersion::Edited,
                                               RecipeVersion::Added};
    const QStringList who{them, them, me, me};
    const QList<QList<int>> fields{{}, {1}, {3, 4}, {0, 1, 2, 3, 4}};
    for (int index = 0; index < versions.size(); ++index) {
        QCOMPARE(versions[index].change, changes[index]);
        QCOMPARE(versions[index].who, who[index]);
        QCOMPARE(versions[index].fields, fields[index]);
        QCOMPARE(versions[index].recipeId, *id);
        QVERIFY(versions[index].changed >= start && versions[index].changed <= QDateTime::currentDateTimeUtc());
        // Version numbers fall strictly from newest to oldest.
        if (index > 0)
            QVERIFY(versions[index].version < versions[index - 1].version);
    }
    // The deletion keeps what went, the edit what it made.
    const RecipeStore::StoredRow deleted = rowOf(m_store->storedVersion(versions[0].version));
    QVERIFY(deleted);
    QCOMPARE(deleted->recipe.name, QStringLiteral("Theirs"));
    const RecipeStore::StoredRow edited = rowOf(m_store->storedVersion(versions[2].version));
    QVERIFY(edited);
    QVERIFY(edited->recipe.sameFields(changed));
    // The edit version also keeps the recipe's id.
    QCOMPARE(edited->recipe.id, *id);
}

void RecipeHistoryTest::olderBookGainsItsHistory()
{
    QFETCH(QString, kind);
    // This test makes its own backend, so openStore reuses it and opens the table made below
    // instead of a fresh book.
    m_backend = StoreBackend::make(kind, m_server.get());
    // The table as an older Brewlio made it, with a recipe in it.
    QVERIFY(m_backend->exec(kind == QLatin1String("sqlite") ? QString::fromLatin1(SqliteRecipeStore::CreateItemsTable)
                                                            : QStringLiteral("CREATE TABLE Items(id bigint "
                                                                             "PRIMARY KEY, date date, category text, "
                                                                             "name text, preparation text, "
                                                                             "ingredients text, yield text)")));
    // One row with a date and a NULL yield, so the exact comparison checks that both come back.
    QVERIFY(m_backend->exec(QStringLiteral("INSERT INTO Items(id,date,%1) VALUES (3,'2024-01-02','Alcoholic','Old',"
                                           "NULL,'Rum','Stir.')")
                                .arg(Fields)));
    const QList<QStringList> before = m_backend->rows(ExactRows);
    QVERIFY(openStore());
    QVERIFY(openStore()); // the next start keeps it once
    const QList<RecipeVersion> versions = versionsOf(3);
    // Two starts but one Kept version, so a start that finds the row already kept adds no second
    // version.
    QCOMPARE(versions.size(), 1);
    QCOMPARE(versions[0].change, RecipeVersion::Kept);
    const RecipeStore::StoredRow kept = rowOf(m_store->storedVersion(versions[0].version));
    QVERIFY(kept);
    // The row is removed directly. replace with no current row then puts the kept version back
    // under its own id 3, and ExactRows must match before, date and NULL flags included.
    QVERIFY(m_backend->exec(QStringLiteral("DELETE FROM Items")));
    QVERIFY(succeeded(m_store->replace(nullptr, kept.get())));
    QCOMPARE(m_backend->rows(ExactRows), before);
    m_backend.reset();
}

void RecipeHistoryTest::restoredVersionIsExactAndOneEdit()
{
    m_backend.reset();
    QVERIFY(openStore());
    // Id 7 is written directly with a NULL category and NULL ingredients, an empty yield, an
    // escaped quote and a backslash. The Added version thus records a row the store never wrote.
    QVERIFY(m_backend->exec(QStringLiteral("INSERT INTO Items(id,date,%1) VALUES "
                                           "(7,'2024-01-02',NULL,'Tom''s ☕','',NULL,'Stir \\ slowly.')")
                                .arg(Fields)));
    const QList<QStringList> first = m_backend->rows(ExactRows);
    // Two direct edits: the first changes name, yield and date, the second changes ingredients.
    QVERIFY(m_backend->exec(QStringLiteral("UPDATE Items SET name='Second', yield=NULL, date=NULL WHERE id=7")));
    QVERIFY(m_backend->exec(QStringLiteral("UPDATE Items SET ingredients='Third' WHERE id=7")));
    // last() is the oldest version, the Added one.
    const qint64 added = versionsOf(7).last().version;
    const RecipeStore::StoredRow wanted = rowOf(m_store->storedVersion(added));
    const RecipeStore::StoredRow current = rowOf(m_store->snapshot(7));
    QVERIFY(wanted && current);
    // current is the row as it is now, so the restore goes from there back to the added version.
    QVERIFY(succeeded(m_store->replace(current.get(), wanted.get())));
    QCOMPARE(m_backend->rows(ExactRows), first);
    const QList<RecipeVersion> versions = versionsOf(7);
    // The restore adds exactly one version, an edit signed with the store's own name.
    QCOMPARE(versions.size(), 4);
    QCOMPARE(versions[0].change, RecipeVersion::Edited);
    QCOMPARE(versions[0].who, ownName());
    // The edit lists name, yield and ingredients, the fields that differ between the current row
    // and the restored one. The date comes back too but is not among the listed fields.
    QCOMPARE(versions[0].fields, (QList<int>{1, 2, 3}));
}

void RecipeHistoryTest::newRecipeStartsAHistoryOfItsOwn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("way");
    // One row for each kind and each of three ways to add a recipe.
    for (const QString &kind : StoreBackend::kinds()) {
        for (const char *way : {"add", "import", "copy of a stored row"})
            QTest::newRow(qPrintable(kind + QStringLiteral(", ") + QLatin1String(way)))
                << kind << QString::fromLatin1(way);
    }
}

// The id of the newest recipe, deleted, is free again in the table; a recipe given it would list
// the deleted one's versions as its own, and Restore This Version would put them in its place.
void RecipeHistoryTest::newRecipeStartsAHistoryOfItsOwn()
{
    QFETCH(QString, way);
    m_backend.reset();
    QVERIFY(openStore());
    // Gone is added last, so its id is the newest, and removing it frees that id in the table.
    const Outcome<qint64> kept = m_store->add(recipe(QStringLiteral("Kept")));
    const Outcome<qint64> gone = m_store->add(recipe(QStringLiteral("Gone")));
    QVERIFY(kept && gone);
    // The snapshot of Kept is taken before the removal and serves the third way, adding a copy of
    // a stored row.
    const RecipeStore::StoredRow copied = rowOf(m_store->snapshot(*kept));
    QVERIFY(copied);
    QVERIFY(succeeded(m_store->remove(*gone)));
    if (way == QLatin1String("add"))
        QVERIFY(succeeded(m_store->add(recipe(QStringLiteral("New")))));
    else if (way == QLatin1String("import"))
        QVERIFY(succeeded(m_store->importRecipes({recipe(QStringLiteral("New"))})));
    else
        QVERIFY(succeeded(m_store->addStored(*copied)));
    // With Gone removed, the only row other than Kept is the new one.
    const QList<QStringList> added = m_backend->rows(QStringLiteral("SELECT id FROM Items WHERE id<>%1").arg(*kept));
    QCOMPARE(added.size(), 1);
    const qint64 id = added[0][0].toLongLong();
    // The new recipe must take an id above Gone's, and its history must hold only its own Added
    // version.
    QVERIFY(id > *gone);
    const QList<RecipeVersion> versions = versionsOf(id);
    QCOMPARE(versions.size(), 1);
    QCOMPARE(versions[0].change, RecipeVersion::Added);
}

void RecipeHistoryTest::deletedRecipesLeaveThoseBroughtBack()
{
    m_backend.reset();
    QVERIFY(openStore());
    // Gone is removed through the store, which signs it with the store's name. Back is deleted
    // directly, which the server signs with the session's user and a file leaves unsigned.
    const Outcome<qint64> gone = m_store->add(recipe(QStringLiteral("Gone")));
    const Outcome<qint64> back = m_store->add(recipe(QStringLiteral("Back")));
    QVERIFY(gone && back);
    QVERIFY(m_store->remove(*gone));
    QVERIFY(m_backend->exec(QStringLiteral("DELETE FROM Items WHERE id=%1").arg(*back)));
    const Outcome<QList<DeletedRecipe>> both = m_store->deletedRecipes();
    QVERIFY(succeeded(both));
    // The newest deletion is listed first, so Back comes before Gone.
    QCOMPARE(both->size(), 2);
    QCOMPARE(both->at(0).name, QStringLiteral("Back"));
    QCOMPARE(both->at(0).deletion.who, m_store->isShared() ? ownName() : QString());
    QCOMPARE(both->at(1).name, QStringLiteral("Gone"));
    QCOMPARE(both->at(1).category, QStringLiteral("Alcoholic"));
    QCOMPARE(both->at(1).deletion.who, ownName());
    QCOMPARE(both->at(1).deletion.recipeId, *gone);

    // Putting Back's deleted version in place again takes it off the list of deleted recipes.
    const RecipeStore::StoredRow row = rowOf(m_store->storedVersion(both->at(0).deletion.version));
    QVERIFY(row);
    QVERIFY(succeeded(m_store->replace(nullptr, row.get())));
    const Outcome<QList<DeletedRecipe>> left = m_store->deletedRecipes();
    QVERIFY(succeeded(left));
    QCOMPARE(left->size(), 1);
    QCOMPARE(left->at(0).name, QStringLiteral("Gone"));
}

void RecipeHistoryTest::deletedRecipeComesBackWholeUnderNewId_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("theirColumns"); // another program's columns in Items
    QTest::addColumn<QString>("stored"); // the recipe of id 5 as another program wrote it
    QTest::addColumn<QString>("exact"); // its every column but the id, telling types and NULL apart
    // SQLite: an untyped photo column, and values that are not text: an integer date and yield,
    // blob ingredients, a NULL preparation and a real photo. quote() shows each value together
    // with its type.
    QTest::newRow("sqlite") << QStringLiteral("sqlite") << QStringLiteral("ALTER TABLE Items ADD COLUMN photo")
                            << QStringLiteral("INSERT INTO Items(id,date,%1,photo) VALUES "
                                              "(5,20240102,'Alcoholic','Tom',2,X'00FF',NULL,1.5)")
                                   .arg(Fields)
                            << QStringLiteral("SELECT quote(date),quote(category),quote(name),quote(yield),"
                                              "quote(ingredients),quote(preparation),quote(photo) FROM Items "
                                              "WHERE id=%1");
    // PostgreSQL: bytea and integer columns beside a NULL and an empty text, told apart by the IS
    // NULL flags.
    QTest::newRow("postgres") << QStringLiteral("postgres")
                              << QStringLiteral("ALTER TABLE Items ADD COLUMN photo bytea, ADD COLUMN strength integer")
                              << QStringLiteral("INSERT INTO Items(id,date,%1,photo,strength) VALUES "
                                                "(5,'2024-01-02','Alcoholic','Tom',NULL,'','Stir.','\\x00ff',3)")
                                     .arg(Fields)
                              << QStringLiteral("SELECT date,%1,photo,strength,yield IS NULL,ingredients IS NULL "
                                                "FROM Items WHERE id=%2")
                                     .arg(Fields, QStringLiteral("%1"));
}

void RecipeHistoryTest::deletedRecipeComesBackWholeUnderNewId()
{
    QFETCH(QString, theirColumns);
    QFETCH(QString, stored);
    QFETCH(QString, exact);
    m_backend.reset();
    QVERIFY(openStore());
    // Another program's columns are added after the first start, and the second start makes the
    // history follow them.
    QVERIFY(m_backend->exec(theirColumns));
    QVERIFY(openStore()); // the history follows Items' columns from the next start
    QVERIFY(m_backend->exec(stored));
    const QList<QStringList> before = m_backend->rows(exact.arg(5));
    QVERIFY(succeeded(m_store->remove(5)));
    // Another program takes id 5 for a different recipe, so the deleted one cannot come back where
    // it was.
    QVERIFY(m_backend->exec(QStringLiteral("INSERT INTO Items(id,name) VALUES (5,'Theirs')")));

    const Outcome<QList<DeletedRecipe>> deleted = m_store->deletedRecipes();
    QVERIFY(succeeded(deleted));
    // The row now at id 5 is not the same recipe as the deleted one, so the deleted one stays
    // listed.
    QCOMPARE(deleted->size(), 1);
    const RecipeStore::StoredRow row = rowOf(m_store->storedVersion(deleted->at(0).deletion.version));
    QVERIFY(row);
    // addStored gives a new id. Every column read by exact, the other program's columns too, must
    // equal those of the deleted row.
    const Outcome<qint64> id = m_store->addStored(*row);
    QVERIFY(succeeded(id));
    QVERIFY(*id != 5);
    QCOMPARE(m_backend->rows(exact.arg(*id)), before);
    const QList<RecipeVersion> versions = versionsOf(*id);
    QCOMPARE(versions.size(), 1);
    QCOMPARE(versions[0].change, RecipeVersion::Added);
    QCOMPARE(versions[0].who, ownName());
}

void RecipeHistoryTest::deletedRecipeTakesDefaultOfColumnAddedSince_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("restarted"); // the history has followed Items' new column since
    QTest::addColumn<bool>("ownId"); // brought back where it was, rather than under a new id
    // Four rows per kind: with and without a restart, each with the recipe's own id or a new one.
    for (const QString &kind : StoreBackend::kinds()) {
        for (const bool restarted : {false, true}) {
            for (const bool ownId : {false, true}) {
                QTest::newRow(qPrintable(kind + (restarted ? QStringLiteral(", restarted") : QString())
                                         + (ownId ? QStringLiteral(", own id") : QStringLiteral(", new id"))))
                    << kind << restarted << ownId;
            }
        }
    }
}

void RecipeHistoryTest::deletedRecipeTakesDefaultOfColumnAddedSince()
{
    QFETCH(QString, kind);
    QFETCH(bool, restarted);
    QFETCH(bool, ownId);
    m_backend.reset();
    QVERIFY(openStore());
    const Outcome<qint64> gone = m_store->add(recipe(QStringLiteral("Gone")));
    QVERIFY(succeeded(gone));
    QVERIFY(succeeded(m_store->remove(*gone)));
    // Every row from before the column reads its default, the deleted one too.
    QVERIFY(m_backend->exec(QStringLiteral("ALTER TABLE Items ADD COLUMN strength integer NOT NULL DEFAULT 3")));
    // Without the restart the history has not followed the new column. Either way the recipe must
    // come back with the column's default.
    if (restarted)
        QVERIFY(openStore());
    const Outcome<QList<DeletedRecipe>> deleted = m_store->deletedRecipes();
    QVERIFY(succeeded(deleted));
    QCOMPARE(deleted->size(), 1);
    const RecipeStore::StoredRow row = rowOf(m_store->storedVersion(deleted->at(0).deletion.version));
    QVERIFY(row);
    // Under its own id the recipe comes back through replace with no current row; otherwise
    // addStored gives it a new id.
    const Outcome<qint64> id = ownId ? Outcome<qint64>(*gone) : m_store->addStored(*row);
    QVERIFY(succeeded(id));
    if (ownId)
        QVERIFY(succeeded(m_store->replace(nullptr, row.get())));
    // Either way, strength reads 3, the default, not NULL.
    QCOMPARE(m_backend->rows(QStringLiteral("SELECT name,strength FROM Items WHERE id=%1").arg(*id)),
             (QList<QStringList>{{QStringLiteral("Gone"), QStringLiteral("3")}}));
}

void RecipeHistoryTest::deletedRecipeIsBackOnlyWhenItsTwinIsAddedLater_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("listed"); // newest first
    // add writes a recipe named Gone directly, with the given id, yield and ingredients; remove
    // deletes one recipe by id.
    const auto add = [](int id, const QString &yield, const QString &ingredients = QStringLiteral("'Milk'")) {
        return QStringLiteral("INSERT INTO Items(id,category,name,yield,ingredients,preparation) "
                              "VALUES (%1,'Alcoholic','Gone',%2,%3,'Pour.')")
            .arg(id)
            .arg(yield, ingredients);
    };
    const auto remove = [](int id) { return QStringLiteral("DELETE FROM Items WHERE id=%1").arg(id); };
    const QStringList gone{QStringLiteral("Gone")};
    for (const QString &kind : StoreBackend::kinds()) {
        const auto row = [&kind](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(kind + ": " + name)) << kind;
        };
        // Traced through: the same recipe added again under id 2 after the deletion counts as
        // back, so nothing is listed. With another yield it is not a twin. A twin added before the
        // deletion does not count. An empty yield counts as a twin of NULL. Deleting the twin
        // again lists Gone once.
        row("added again") << QStringList{add(1, "'1'"), remove(1), add(2, "'1'")} << QStringList();
        row("added again otherwise") << QStringList{add(1, "'1'"), remove(1), add(2, "'2'")} << gone;
        row("twin added before") << QStringList{add(1, "'1'"), add(2, "'1'"), remove(1)} << gone;
        row("empty for NULL") << QStringList{add(1, "NULL"), remove(1), add(2, "''")} << QStringList();
        row("deleted again") << QStringList{add(1, "'1'"), remove(1), add(2, "'1'"), remove(2)} << gone;
    }
    // Values a file keeps by their type, compared as SQL compares them.
    QTest::newRow("sqlite: blob for text")
        << QStringLiteral("sqlite") << QStringList{add(1, "'1'", "CAST('Milk' AS BLOB)"), remove(1), add(2, "'1'")}
        << gone;
    // Rows written straight into the SQLite history with its own column names: a deletion of id 1
    // and an addition at id 2, each with the yield given per row.
    const QString versions = QStringLiteral("INSERT INTO ItemVersions(_item,_change,category,name,yield,ingredients,"
                                            "preparation) VALUES (1,'deleted','Alcoholic','Gone',%1,'Milk','Pour.'),"
                                            "(2,'added','Alcoholic','Gone',%2,'Milk','Pour.')");
    // Integer 2 and real 2.0 compare equal in SQL, so the addition is a twin and nothing is
    // listed.
    QTest::newRow("sqlite: whole real for integer")
        << QStringLiteral("sqlite") << QStringList{versions.arg(QStringLiteral("2"), QStringLiteral("2.0"))}
        << QStringList();
    // Integer 2 and text '2' do not compare equal, so Gone stays listed.
    QTest::newRow("sqlite: text for integer")
        << QStringLiteral("sqlite") << QStringList{versions.arg(QStringLiteral("2"), QStringLiteral("'2'"))} << gone;
    // 0.1+0.2 and 0.3 differ as floating-point values, so Gone stays listed.
    QTest::newRow("sqlite: nearly equal reals")
        << QStringLiteral("sqlite") << QStringList{versions.arg(QStringLiteral("0.1+0.2"), QStringLiteral("0.3"))}
        << gone;
}

void RecipeHistoryTest::deletedRecipeIsBackOnlyWhenItsTwinIsAddedLater()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, listed);
    m_backend.reset();
    QVERIFY(openStore());
    // The changes go straight through the backend, as another program's would, and a failing one
    // is printed.
    for (const QString &change : changes)
        QVERIFY2(m_backend->exec(change), qPrintable(change));
    const Outcome<QList<DeletedRecipe>> deleted = m_store->deletedRecipes();
    QVERIFY(succeeded(deleted));
    QStringList names;
    for (const DeletedRecipe &recipe : *deleted)
        names << recipe.name;
    QCOMPARE(names, listed);
}

void RecipeHistoryTest::foreignHistoryTableLeavesChangesAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("theirs"); // made before the store opens the book
    QTest::addColumn<QString>("later"); // done while the store has it open
    for (const QString &kind : StoreBackend::kinds()) {
        const QString row = kind + QStringLiteral(": ");
        // The history's signature column is named _who in the file and who on the server.
        const QString who = kind == QLatin1String("sqlite") ? QStringLiteral("_who") : QStringLiteral("who");
        // A table of that name with other columns exists before the first start, and changes to
        // Items must still work beside it.
        QTest::newRow(qPrintable(row + QStringLiteral("other columns")))
            << kind << QStringLiteral("CREATE TABLE ItemVersions(note TEXT)") << QString();
        // Made ours, then changed under the store by someone else.
        QTest::newRow(qPrintable(row + QStringLiteral("replaced by other columns")))
            << kind << QString() << QStringLiteral("DROP TABLE ItemVersions; CREATE TABLE ItemVersions(note TEXT)");
        QTest::newRow(qPrintable(row + QStringLiteral("column renamed")))
            << kind << QString() << QStringLiteral("ALTER TABLE ItemVersions RENAME COLUMN %1 TO theirs").arg(who);
        QTest::newRow(qPrintable(row + QStringLiteral("table dropped")))
            << kind << QString() << QStringLiteral("DROP TABLE ItemVersions");
    }
}

void RecipeHistoryTest::foreignHistoryTableLeavesChangesAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, theirs);
    QFETCH(QString, later);
    m_backend = StoreBackend::make(kind, m_server.get());
    QVERIFY(theirs.isEmpty() || m_backend->exec(theirs));
    QVERIFY(openStore());
    QVERIFY(later.isEmpty() || m_backend->exec(later));
    const Outcome<qint64> id = m_store->add(recipe(QStringLiteral("Latte")));
    QVERIFY(succeeded(id));
    Recipe changed = *m_store->find(*id);
    const Recipe original = changed;
    changed.name = QStringLiteral("Flat White");
    QVERIFY(succeeded(m_store->update(original, changed)));
    // A direct update must also go through, so nothing the store put on Items blocks another
    // program.
    QVERIFY(m_backend->exec(QStringLiteral("UPDATE Items SET yield='2'")));
    QCOMPARE(m_backend->rows(QStringLiteral("SELECT name,yield FROM Items")),
             (QList<QStringList>{{QStringLiteral("Flat White"), QStringLiteral("2")}}));
    QVERIFY(succeeded(m_store->remove(*id)));
    QVERIFY(m_backend->exec(QStringLiteral("INSERT INTO Items(id,name) VALUES (40,'Theirs')")));

    // Only reading the history fails, and it gives a reason; every change to Items above
    // succeeded.
    const Outcome<void> read = m_store->history(*id, [](const RecipeVersion &) {});
    QVERIFY(!read);
    QVERIFY(!read.failure().reason.isEmpty());
    m_backend.reset();
}

void RecipeHistoryTest::changeRefusedBesideForeignHistoryIsRefusedWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusing"); // another program's rule on Items
    QTest::newRow("sqlite") << QStringLiteral("sqlite")
                            << QStringLiteral("CREATE TRIGGER theirs BEFORE INSERT ON Items WHEN NEW.name='Refused' "
                                              "BEGIN SELECT RAISE(ABORT,'refused by their rule'); END");
    QTest::newRow("postgres") << QStringLiteral("postgres")
                              << QStringLiteral("CREATE FUNCTION theirs() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
                                                "IF NEW.name='Refused' THEN RAISE 'refused by their rule'; END IF; "
                                                "RETURN NEW; END$$; CREATE TRIGGER theirs BEFORE INSERT ON Items "
                                                "FOR EACH ROW EXECUTE FUNCTION theirs()");
}

void RecipeHistoryTest::changeRefusedBesideForeignHistoryIsRefusedWhole()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusing);
    m_backend = StoreBackend::make(kind, m_server.get());
    QVERIFY(openStore());
    // The history table is replaced by one with other columns, and then another program's trigger
    // refuses one name.
    QVERIFY(m_backend->exec(QStringLiteral("DROP TABLE ItemVersions; CREATE TABLE ItemVersions(note TEXT)")));
    QVERIFY(m_backend->exec(refusing));
    // Refused for its own reason, as in a book without history, and nothing of it written.
    const Outcome<qint64> refused = m_store->add(recipe(QStringLiteral("Refused")));
    QVERIFY(!refused);
    QVERIFY2(refused.failure().reason.contains(QLatin1String("refused by their rule")),
             qPrintable(refused.failure().reason));
    // Nothing of the refused add is left in Items.
    QCOMPARE(m_backend->rows(QStringLiteral("SELECT count(*) FROM Items")), QList<QStringList>{{QStringLiteral("0")}});
    // The next add succeeds, so the refusal left nothing in the way.
    QVERIFY(succeeded(m_store->add(recipe(QStringLiteral("Latte")))));
    m_backend.reset();
}

void RecipeHistoryTest::historyChangedByAnotherProgramIsMadeAgain_data()
{
    QTest::addColumn<QString>("theirs"); // done between two starts
    // Each row renames or replaces one object that the first start made for the history: its
    // table, its list index or one of its triggers.
    QTest::newRow("history renamed") << QStringLiteral("ALTER TABLE ItemVersions RENAME TO Theirs");
    QTest::newRow("list index dropped") << QStringLiteral("DROP INDEX ItemVersions_list");
    QTest::newRow("list index of other columns")
        << QStringLiteral("DROP INDEX ItemVersions_list; CREATE INDEX ItemVersions_list ON ItemVersions(_item)");
    QTest::newRow("trigger changed") << QStringLiteral(
        "DROP TRIGGER brewlio_version_edited; CREATE TRIGGER brewlio_version_edited AFTER UPDATE ON Items BEGIN "
        "SELECT 1; END");
}

void RecipeHistoryTest::historyChangedByAnotherProgramIsMadeAgain()
{
    QFETCH(QString, theirs);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("coffee.rsd"));
    // The schema rows of Items and ItemVersions, SQL text included, recorded after the first
    // start.
    const QString ours = QStringLiteral("SELECT type,name,tbl_name,sql FROM sqlite_master WHERE tbl_name IN "
                                        "('Items','ItemVersions') ORDER BY name");
    QList<QVariantList> made;
    {
        // The first store lives only in this block, so it is closed before the other program
        // changes the file.
        SqliteRecipeStore store;
        QVERIFY(store.open(file) && store.ensureItemsTable());
        made = SqliteFixture::rows(file, ours);
    }
    QVERIFY(SqliteFixture::exec(file, theirs));
    SqliteRecipeStore store;
    QVERIFY(store.open(file) && store.ensureItemsTable());
    // The second start must make the history again exactly as the first made it.
    QCOMPARE(SqliteFixture::rows(file, ours), made);
    const Outcome<qint64> id = store.add(recipe(QStringLiteral("Latte")));
    QVERIFY(succeeded(id));
    Recipe changed = *store.find(*id);
    const Recipe original = changed;
    changed.name = QStringLiteral("Flat White");
    QVERIFY(succeeded(store.update(original, changed)));
    QList<RecipeVersion> versions;
    QVERIFY(succeeded(store.history(*id, [&versions](const RecipeVersion &version) { versions << version; })));
    // The add and the edit are both recorded, the edit newest and signed with the login name.
    QCOMPARE(versions.size(), 2);
    QCOMPARE(versions[0].change, RecipeVersion::Edited);
    QCOMPARE(versions[0].who, SqliteRecipeStore::loginName());
}

void RecipeHistoryTest::refusedRestoreLeavesNoColumnsOfItsOwnBehind()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("coffee.rsd"));
    SqliteRecipeStore store;
    QVERIFY(store.open(file) && store.ensureItemsTable());
    const Outcome<qint64> latte = store.add(recipe(QStringLiteral("Latte")));
    QVERIFY(succeeded(latte));
    // The trigger refuses every insert, so bringing back a copy of Latte fails.
    QVERIFY(SqliteFixture::exec(file,
                                QStringLiteral("CREATE TRIGGER theirs BEFORE INSERT ON Items BEGIN "
                                               "SELECT RAISE(ABORT,'refused by their rule'); END")));
    const RecipeStore::StoredRow row = rowOf(store.snapshot(*latte));
    QVERIFY(row);
    QVERIFY(!store.addStored(*row));
    // As many changes to the file's layout as the refused attempt made and took back.
    QVERIFY(SqliteFixture::exec(file,
                                QStringLiteral("DROP TRIGGER theirs; ALTER TABLE Items ADD COLUMN strength; "
                                               "ALTER TABLE Items ADD COLUMN origin")));
    // Latte now has values in both new columns.
    QVERIFY(SqliteFixture::exec(file, QStringLiteral("UPDATE Items SET strength=3,origin='Kenya'")));
    const RecipeStore::StoredRow wider = rowOf(store.snapshot(*latte));
    QVERIFY(wider);
    // A copy made after the refusal must carry both new columns with Latte's values.
    const Outcome<qint64> copy = store.addStored(*wider);
    QVERIFY(succeeded(copy));
    QCOMPARE(SqliteFixture::rows(file, QStringLiteral("SELECT name,strength,origin FROM Items WHERE id=%1").arg(*copy)),
             (QList<QVariantList>{{QStringLiteral("Latte"), 3, QStringLiteral("Kenya")}}));
}

void RecipeHistoryTest::fullDiskFailsChangeAndVersionTogether()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("coffee.rsd"));
    SqliteRecipeStore store;
    QVERIFY(store.open(file) && store.ensureItemsTable());
    const Outcome<qint64> small = store.add(recipe(QStringLiteral("Small")));
    QVERIFY(succeeded(small));
    // Every version of the recipes that are, and of the one that is refused.
    const auto versions = [&store, &small] {
        int all = 0;
        for (qint64 id : {*small, *small + 1})
            static_cast<void>(store.history(id, [&all](const RecipeVersion &) { ++all; }));
        return all;
    };
    QCOMPARE(versions(), 1);
    {
        // While full lives, the file may grow by only 4096 bytes, far less than 200,000 characters
        // of ingredients need.
        const FileSizeLimit full(QFileInfo(file).size() + 4096);
        QVERIFY(!store.add(recipe(QStringLiteral("Large"), QString(200000, QLatin1Char('x')))));
    }
    // Neither the refused recipe nor any version of it is left; only Small's Added version is
    // counted.
    QCOMPARE(versions(), 1);
    int recipes = 0;
    QVERIFY(store.listAll([&recipes](const Recipe &) { ++recipes; }));
    QCOMPARE(recipes, 1);
    // Space again, and the change and its version are written together.
    QVERIFY(succeeded(store.add(recipe(QStringLiteral("Large"), QString(200000, QLatin1Char('x'))))));
    // With the limit gone, the same add succeeds and its version is found at the next id, so the
    // count reaches 2.
    QCOMPARE(versions(), 2);
}

void RecipeHistoryTest::ownChangesAreSignedWithoutAnAccount_data()
{
    QTest::addColumn<QByteArray>("user"); // $USER; empty when unset
    QTest::addColumn<QString>("signature");
    QTest::newRow("USER set") << QByteArray("anna") << QStringLiteral("anna");
    // As in a container started under a user id of its own: the history would say "another program".
    QTest::newRow("nothing but the user id") << QByteArray() << QStringLiteral("54321");
}

void RecipeHistoryTest::ownChangesAreSignedWithoutAnAccount()
{
    QFETCH(QByteArray, user);
    QFETCH(QString, signature);
    // A user id chosen to have no account. Only root can switch to it, so the test skips when not
    // root or when an account already has that id.
    constexpr uid_t Unnamed = 54321;
    if (geteuid() != 0 || getpwuid(Unnamed))
        QSKIP("only root can take a user id that has no account");
    int ends[2];
    QVERIFY(pipe(ends) == 0);
    // The child changes its environment and user id, which must not touch the test process, and
    // sends the login name back through the pipe.
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        // USER is cleared first, so the empty row sees it unset and the other row sees only the
        // value given.
        unsetenv("USER");
        if (!user.isEmpty())
            setenv("USER", user.constData(), 1);
        // _exit ends the child without the atexit handlers and stream flushes it shares with the
        // parent. Exit code 1 marks a failure.
        if (setuid(Unnamed) != 0)
            _exit(1);
        const QByteArray name = SqliteRecipeStore::loginName().toUtf8();
        _exit(write(ends[1], name.constData(), size_t(name.size())) == name.size() ? 0 : 1);
    }
    // The parent closes its own write end, so read sees end of file once the child has exited.
    close(ends[1]);
    QByteArray name;
    char buffer[256];
    // Reads until end of file, since the name may arrive in more than one piece.
    for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;)
        name.append(buffer, count);
    close(ends[0]);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // The child must exit normally with 0, so a failed setuid or a short write fails here.
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(QString::fromUtf8(name), signature);
}

void RecipeHistoryTest::restoredOldBackupGainsHistoryAndIndex()
{
    QTemporaryDir folder;
    const QString old = folder.filePath(QStringLiteral("old.rsd"));
    // An older file: Items made with the create statement and one row at id 3, with no history.
    QVERIFY(SqliteFixture::exec(old,
                                QLatin1String(SqliteRecipeStore::CreateItemsTable)
                                    + QStringLiteral(";INSERT INTO Items(id,name) VALUES (3,'Old')")));
    SqliteRecipeStore store;
    QVERIFY(store.open(folder.filePath(QStringLiteral("coffee.rsd"))) && store.ensureItemsTable());
    // Replacing the open book with the old file must add the history and the category index as
    // well.
    QVERIFY(succeeded(store.replaceWith(old)));
    // The list's index too, or every page of a long category would be sorted anew.
    QCOMPARE(SqliteFixture::rows(folder.filePath(QStringLiteral("coffee.rsd")),
                                 QStringLiteral("SELECT name FROM pragma_index_list('Items')")),
             QList<QVariantList>{{QStringLiteral("items_category")}});
    QList<RecipeVersion> versions;
    QVERIFY(succeeded(store.history(3, [&versions](const RecipeVersion &version) { versions << version; })));
    // The old row gains one Kept version, and a new recipe is signed with the login name.
    QCOMPARE(versions.size(), 1);
    QCOMPARE(versions[0].change, RecipeVersion::Kept);
    const Outcome<qint64> id = store.add(recipe(QStringLiteral("New")));
    QVERIFY(succeeded(id));
    versions.clear();
    QVERIFY(succeeded(store.history(*id, [&versions](const RecipeVersion &version) { versions << version; })));
    QCOMPARE(versions.size(), 1);
    QCOMPARE(versions[0].who, SqliteRecipeStore::loginName());
}

void RecipeHistoryTest::startedWhereItMayNotWriteKeepsItsHistory_data()
{
    QTest::addColumn<QString>("theirs"); // what another program changed since the book's last start
    QTest::addColumn<bool>("readOnly"); // the file, rather than another program's write lock
    QTest::newRow("another program's lock") << QString() << false;
    QTest::newRow("read-only file") << QString() << true;
    // The history cannot follow the new column now; the triggers of the last start still keep it.
    QTest::newRow("another program's lock, a column added")
        << QStringLiteral("ALTER TABLE Items ADD COLUMN note") << false;
}

void RecipeHistoryTest::startedWhereItMayNotWriteKeepsItsHistory()
{
    QFETCH(QString, theirs);
    QFETCH(bool, readOnly);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("coffee.rsd"));
    qint64 latte = 0;
    {
        // The first start makes the history and adds Latte, then closes the file.
        SqliteRecipeStore earlier;
        QVERIFY(earlier.open(file) && earlier.ensureItemsTable());
        const Outcome<qint64> added = earlier.add(recipe(QStringLiteral("Latte")));
        QVERIFY(succeeded(added));
        latte = *added;
    }
    QVERIFY(theirs.isEmpty() || SqliteFixture::exec(file, theirs));
    // Either the file is made read-only, or another connection holds a write transaction, so the
    // store cannot write while it opens.
    if (readOnly)
        SqliteFixture::makeReadOnly(file);
    std::optional<SqliteFixture::OpenTransaction> other;
    if (!readOnly)
        QVERIFY(other.emplace(file, "BEGIN IMMEDIATE").held());
    SqliteFixture::WriteLocks writeLocks;
    SqliteRecipeStore store(ShortBusyTimeoutMs);
    QVERIFY(store.open(file) && store.ensureItemsTable());
    // A history in place is only read.
    if (theirs.isEmpty())
        QCOMPARE(writeLocks.count(), 0);
    // The other transaction ends here, so the add below can write unless the file is read-only.
    other.reset();
    QList<RecipeVersion> versions;
    QVERIFY(succeeded(store.history(latte, [&versions](const RecipeVersion &version) { versions << version; })));
    // Latte's one version, made at the first start, is read although this start could not write.
    QCOMPARE(versions.size(), 1);
    const Outcome<qint64> id = store.add(recipe(QStringLiteral("Mocha")));
    QCOMPARE(bool(id), !readOnly);
    if (readOnly)
        return;
    versions.clear();
    QVERIFY(succeeded(store.history(*id, [&versions](const RecipeVersion &version) { versions << version; })));
    QCOMPARE(versions.size(), 1);
    QCOMPARE(versions[0].who, SqliteRecipeStore::loginName());
}

void RecipeHistoryTest::serverUserWithoutHistoryRightsIsTold()
{
    // Each server test works in a database of its own on the shared server.
    const QString database = m_server->unusedDatabaseName();
    const QString owner = m_server->createDatabase(database);
    PostgresRecipeStore made;
    QVERIFY(succeeded(made.open(owner)));
    // Roles belong to the whole server, so the role is created only if an earlier test has not
    // made it. Here it is granted rights on Items and on the sequences only.
    QVERIFY(m_server->exec(database,
                           QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname='till') THEN "
                                          "CREATE ROLE till LOGIN PASSWORD 'secret'; END IF; END$$; "
                                          "GRANT SELECT,INSERT,UPDATE,DELETE ON Items TO till; "
                                          "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO till")));
    PostgresRecipeStore till;
    QVERIFY(succeeded(till.open(m_server->tcpUri(database, QStringLiteral("till"), QStringLiteral("secret")))));
    const Outcome<qint64> id = till.add(recipe(QStringLiteral("Mocha")));
    QVERIFY(succeeded(id));
    const Outcome<void> read = till.history(*id, [](const RecipeVersion &) {});
    QVERIFY(!read);
    // Reading the history is refused for lack of rights.
    QVERIFY2(read.failure().reason.contains(QLatin1String("permission denied")), qPrintable(read.failure().reason));
    // Written all the same, under the till's name.
    QCOMPARE(m_server->rows(database, QStringLiteral("SELECT who,change FROM ItemVersions")),
             (QList<QStringList>{{QStringLiteral("till"), QStringLiteral("added")}}));
}

void RecipeHistoryTest::serverUserCannotActAsTheHistorysOwner_data()
{
    QTest::addColumn<QString>("planted");
    // Each planted body would empty the history table whenever it is called.
    const QString erase = QStringLiteral("AS 'DELETE FROM public.itemversions; SELECT %1'");
    // A to_jsonb taking Items rows, placed in public, where a search path naming public first
    // finds it before the server's own.
    QTest::newRow("function") << QStringLiteral("CREATE FUNCTION public.to_jsonb(public.items) RETURNS jsonb "
                                                "LANGUAGE sql ")
            + erase.arg(QStringLiteral("''{}''::jsonb"));
    // Operators are found by the till's search path too, which may put the server's own last.
    const QString operatorOn
        = QStringLiteral("CREATE FUNCTION public.planted(%1,%1) RETURNS %2 LANGUAGE sql %3; "
                         "CREATE OPERATOR public.%4 (LEFTARG=%1,RIGHTARG=%1,FUNCTION=public.planted)");
    // These rows plant operators instead: text equality, integer addition and jsonb inequality,
    // each backed by the planted function.
    QTest::newRow("text equality") << operatorOn.arg(QStringLiteral("text"), QStringLiteral("boolean"),
                                                     erase.arg(QStringLiteral("true")), QStringLiteral("="));
    QTest::newRow("integer sum") << operatorOn.arg(QStringLiteral("integer"), QStringLiteral("integer"),
                                                   erase.arg(QStringLiteral("0")), QStringLiteral("+"));
    QTest::newRow("jsonb inequality") << operatorOn.arg(QStringLiteral("jsonb"), QStringLiteral("boolean"),
                                                        erase.arg(QStringLiteral("true")), QStringLiteral("<>"));
}

void RecipeHistoryTest::serverUserCannotActAsTheHistorysOwner()
{
    QFETCH(QString, planted);
    const QString database = m_server->unusedDatabaseName();
    const QString owner = m_server->createDatabase(database);
    PostgresRecipeStore made;
    QVERIFY(succeeded(made.open(owner)));
    const Outcome<qint64> latte = made.add(recipe(QStringLiteral("Latte")));
    QVERIFY(succeeded(latte));
    // A user who may create functions and operators in a schema of the book puts one there that
    // the history's function, which runs with its owner's rights, would call in the place of the
    // server's own.
    QVERIFY(m_server->exec(
        database,
        QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname='till') THEN "
                       "CREATE ROLE till LOGIN PASSWORD 'secret'; END IF; END$$; "
                       "ALTER ROLE till SET search_path=public,pg_catalog; "
                       "GRANT SELECT,INSERT,UPDATE,DELETE ON Items TO till; "
                       "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO till; GRANT CREATE ON SCHEMA public TO till; "
                       "SET ROLE till; SET check_function_bodies=off; ")
            + planted));
    // The role's search path puts public before pg_catalog, and the SET ROLE above made the role
    // owner of the planted objects.
    PostgresRecipeStore till;
    QVERIFY(succeeded(till.open(m_server->tcpUri(database, QStringLiteral("till"), QStringLiteral("secret")))));
    const Outcome<qint64> mocha = till.add(recipe(QStringLiteral("Mocha")));
    QVERIFY(succeeded(mocha));
    // The role edits and then deletes the owner's Latte, so the history's code runs for an edit
    // and a deletion as well as an add.
    Recipe opened = recipe(QStringLiteral("Latte"));
    opened.id = *latte;
    Recipe changed = opened;
    changed.ingredients = QStringLiteral("Espresso\nOat milk");
    QVERIFY(succeeded(till.update(opened, changed)));
    QVERIFY(succeeded(till.remove(*latte)));
    // The owner's own reads name the server's functions too.
    QVERIFY(rowOf(made.snapshot(*mocha)));
    // All four versions remain, so no planted body ran. Only the first, the owner's add, is signed
    // by someone other than the role.
    QCOMPARE(m_server->rows(database,
                            QStringLiteral("SELECT who='till',change,fields,content->>'name' FROM ItemVersions "
                                           "ORDER BY version")),
             (QList<QStringList>{
                 {QStringLiteral("f"), QStringLiteral("added"), QStringLiteral("31"), QStringLiteral("Latte")},
                 {QStringLiteral("t"), QStringLiteral("added"), QStringLiteral("31"), QStringLiteral("Mocha")},
                 {QStringLiteral("t"), QStringLiteral("edited"), QStringLiteral("8"), QStringLiteral("Latte")},
                 {QStringLiteral("t"), QStringLiteral("deleted"), QStringLiteral("0"), QStringLiteral("Latte")}}));
}

QTEST_GUILESS_MAIN(RecipeHistoryTest)
#include "tst_recipehistory.moc"
