/*
 * Checks the recipe store's behaviour the same way on each store kind that StoreBackend::kinds()
 * names, with most table rows repeated once per kind and each test body opening a fresh store
 * through openStore(). The PostgreSQL server lives for the whole run, while the backend and store
 * are replaced for every row, so cleanup drops the store, then the backend, then the server. The
 * backend's exec and rows reach the Items table directly, to seed rows and to read back exactly
 * what the store wrote. Many cases change rows through the backend between a read and a write
 * through the store, as another program would, and expect either a merge or Failure::Conflict.
 */
#include "store/recipestore.h"
#include "support/outcomes.h"
#include "support/pgserver.h"
#include "support/storebackends.h"

#include <QMap>
#include <QTest>

#include <memory>
#include <optional>
#include <tuple>

// What every recipe store does, run on each kind from the same table of cases: the local SQLite
// file and a PostgreSQL server started for this test.
class RecipeStoresTest : public QObject
{
    Q_OBJECT

private slots:
    // Starts the one server that every row's backend is handed; it runs before any test function.
    void initTestCase();
    void cleanupTestCase();
    // The body's openStore fetches a "kind" column, so addKindRows has to add one; these tests
    // need nothing else per row.
    void openingCreatesTheTableOnce_data() { StoreBackend::addKindRows(); }
    void openingCreatesTheTableOnce();
    void categoryIndexIsMadeUnlessOneFits_data();
    void categoryIndexIsMadeUnlessOneFits();
    void listsOneCategoryInStoredOrder_data() { StoreBackend::addKindRows(); }
    void listsOneCategoryInStoredOrder();
    void addedRecipeReadsBackExactly_data();
    void addedRecipeReadsBackExactly();
    void storedNullsReadAsEmptyTexts_data() { StoreBackend::addKindRows(); }
    void storedNullsReadAsEmptyTexts();
    void missingRecipe_data() { StoreBackend::addKindRows(); }
    void missingRecipe();
    void updateWritesOnlyChangedFields_data();
    void updateWritesOnlyChangedFields();
    void updateMergesWhatChangedElsewhere_data();
    void updateMergesWhatChangedElsewhere();
    void removeTakesOnlyThatRecipe_data() { StoreBackend::addKindRows(); }
    void removeTakesOnlyThatRecipe();
    void searchFoldsCaseAndAccents_data();
    void searchFoldsCaseAndAccents();
    void listAllReadsEveryCategory_data() { StoreBackend::addKindRows(); }
    void listAllReadsEveryCategory();
    void replacePutsBackTheExactRow_data() { StoreBackend::addKindRows(); }
    void replacePutsBackTheExactRow();
    void undoKeepsAnotherProgramsColumns_data();
    void undoKeepsAnotherProgramsColumns();
    void replaceRefusesWhatChangedElsewhere_data();
    void replaceRefusesWhatChangedElsewhere();
    void importSkipsTwins_data() { StoreBackend::addKindRows(); }
    void importSkipsTwins();

private:
    // A row of a table that runs once for each kind of store, named by both.
    static QTestData &newKindRow(const QString &kind, const char *tag);
    // The store's backend for the current row of the test's table, with the store opened on it.
    // False, failing the test, when the row's kind of store does not open.
    bool openStore();

    // Started once in initTestCase and passed to each backend as a raw pointer, so it must outlive
    // every backend and store.
    std::unique_ptr<PgServer> m_server;
    // Replaced by openStore for every row; tests also use it to open further stores and to run SQL
    // beside the store.
    std::unique_ptr<StoreBackend> m_backend;
    // Opened on m_backend, and reset before the backend is replaced so a store never outlives the
    // backend it came from.
    std::unique_ptr<RecipeStore> m_store;
};

namespace {

// The five text columns in the order of Recipe's fields and of fieldsOf, so an INSERT with (%1)
// and a SELECT of %1 line up with a fields list position by position.
const QString Fields = QStringLiteral("category,name,yield,ingredients,preparation");

// Builds a recipe that is not yet stored; most tests vary only category and name and let the
// defaults fill the rest.
Recipe recipe(const QString &category, const QString &name, const QString &yield = QStringLiteral("2"),
              const QString &ingredients = QStringLiteral("Espresso\nMilk"),
              const QString &preparation = QStringLiteral("Pour."))
{
    // Id 0: the store's add reports the id it used, and tests take that one instead.
    return Recipe{0, category, name, yield, ingredients, preparation};
}

// Leaves out id so the result compares directly with a row read through Fields.
QStringList fieldsOf(const Recipe &recipe)
{
    return {recipe.category, recipe.name, recipe.yield, recipe.ingredients, recipe.preparation};
}

using Listing = QList<QPair<QString, qint64>>;

// Every column, each NULL told apart from an empty text.
const QString ExactRows = QStringLiteral(
    "SELECT id,date,category,name,yield,ingredients,preparation,date IS NULL,category IS NULL,name IS NULL,"
    "yield IS NULL,ingredients IS NULL,preparation IS NULL FROM Items ORDER BY id");

// Collects what list reports, in the order it reports it. A failed list becomes one pair carrying
// the reason and id -1, so a failure cannot pass for an empty listing such as the one expected for
// an unknown category.
Listing listing(RecipeStore &store, const QString &category)
{
    Listing rows;
    if (const Outcome<void> listed = store.list(
            category, [&rows](QByteArrayView name, qint64 id) { rows << qMakePair(QString::fromUtf8(name), id); });
        !listed)
        rows << qMakePair(QStringLiteral("list failed: ") + listed.failure().reason, qint64(-1));
    return rows;
}

} // namespace

// A failure here stops the whole test case and reports the server's own error text.
void RecipeStoresTest::initTestCase()
{
    m_server = std::make_unique<PgServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
}

// Each object is released before what it depends on: the store before its backend, the backend
// before the server.
void RecipeStoresTest::cleanupTestCase()
{
    m_store.reset();
    m_backend.reset();
    m_server.reset();
}

// Tags the row "kind: tag", for example "sqlite: none", and fills the first column with the kind,
// so any data table that uses it must add "kind" as its first column.
QTestData &RecipeStoresTest::newKindRow(const QString &kind, const char *tag)
{
    return QTest::newRow(qPrintable(kind + QStringLiteral(": ") + QLatin1String(tag))) << kind;
}

// Uses QFETCH, so it can only be called from a test function whose data table has a "kind" column.
bool RecipeStoresTest::openStore()
{
    QFETCH(QString, kind);
    // Drops the previous row's store before the assignment below destroys the backend it was
    // opened on.
    m_store.reset();
    m_backend = StoreBackend::make(kind, m_server.get());
    m_store = m_backend->open();
    // qFail records the failure but does not leave the caller; the false return lets the caller's
    // QVERIFY stop the test function.
    if (!m_store)
        QTest::qFail(qPrintable(QStringLiteral("the %1 store did not open").arg(kind)), __FILE__, __LINE__);
    return bool(m_store);
}

// A second store opened on the same backend still sees the row the first one added, and Items
// holds one row, so opening again neither recreates, empties nor fills the table.
void RecipeStoresTest::openingCreatesTheTableOnce()
{
    QVERIFY(openStore());
    QVERIFY(m_store->add(recipe(QStringLiteral("Alcoholic"), QStringLiteral("Irish Coffee"))));
    const std::unique_ptr<RecipeStore> second = m_backend->open();
    QVERIFY(second);
    QCOMPARE(listing(*second, QStringLiteral("Alcoholic")).size(), 1);
    QCOMPARE(m_backend->rows(QStringLiteral("SELECT count(*) FROM Items")), QList<QStringList>{{QStringLiteral("1")}});
}

// Expected names are sorted the way the query in the body sorts them. An index of theirs stands in
// for the store's items_category only when it has exactly that shape; otherwise the store adds its
// own beside it.
void RecipeStoresTest::categoryIndexIsMadeUnlessOneFits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QStringList>("indexes");
    // Expected whenever their index does not fit: theirs plus the store's items_category.
    const QStringList both{QStringLiteral("items_category"), QStringLiteral("theirs")};
    for (const QString &kind : StoreBackend::kinds()) {
        // With no index of theirs, the body leaves the store's own index in place.
        newKindRow(kind, "none") << QString() << QStringList{QStringLiteral("items_category")};
        newKindRow(kind, "same shape") << QStringLiteral("CREATE INDEX theirs ON Items(category)")
                                       << QStringList{QStringLiteral("theirs")};
        newKindRow(kind, "two columns") << QStringLiteral("CREATE INDEX theirs ON Items(category,name)") << both;
        newKindRow(kind, "partial") << QStringLiteral("CREATE INDEX theirs ON Items(category) WHERE name<>''") << both;
        newKindRow(kind, "expression") << QStringLiteral("CREATE INDEX theirs ON Items(lower(category))") << both;
        // Its rows of one category come in the expression's order.
        newKindRow(kind, "category and an expression")
            << QStringLiteral("CREATE INDEX theirs ON Items(category,lower(name))") << both;
        // Their index already holds the name items_category but covers name, so the store keeps it
        // and makes its own under a longer, prefixed name.
        newKindRow(kind, "another shape under our name")
            << QStringLiteral("CREATE INDEX items_category ON Items(name)")
            << QStringList{QStringLiteral("brewlio_items_category"), QStringLiteral("items_category")};
    }
    // Its rows of one category might not come in id order.
    newKindRow(QStringLiteral("sqlite"), "descending")
        << QStringLiteral("CREATE INDEX theirs ON Items(category DESC)") << both;
}

// Replaces the store's index with theirs in one exec, then opens twice: the second open must
// accept what the first left and add nothing more.
void RecipeStoresTest::categoryIndexIsMadeUnlessOneFits()
{
    QFETCH(QString, kind);
    QFETCH(QString, theirs);
    QFETCH(QStringList, indexes);
    QVERIFY(openStore());
    if (!theirs.isEmpty())
        QVERIFY(m_backend->exec(QStringLiteral("DROP INDEX items_category;") + theirs));
    // Opened again, as by the next start or another bar.
    QVERIFY(m_backend->open());
    QVERIFY(m_backend->open());
    const QString names = kind == QLatin1String("sqlite")
        ? QStringLiteral("SELECT name FROM pragma_index_list('Items') ORDER BY name")
        : QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename='items' AND indexname<>'items_pkey' "
                         "ORDER BY indexname");
    QStringList found;
    for (const QStringList &row : m_backend->rows(names))
        found << row.value(0);
    QCOMPARE(found, indexes);
}

// Category matching is exact: the row in lower-case alcoholic and the one with a NULL category
// appear under neither of the categories asked for.
void RecipeStoresTest::listsOneCategoryInStoredOrder()
{
    QVERIFY(openStore());
    // Ids are given so that the expected order is known; the last id is the largest qint64,
    // 9223372036854775807.
    QVERIFY(m_backend->exec(QStringLiteral(
        "INSERT INTO Items(id,category,name) VALUES (10,'Non-Alcoholic','Latte'), (20,'Alcoholic','Zombie'), "
        "(30,'Alcoholic','Amaretto Sour'), (40,'alcoholic','lower case'), (50,NULL,'no category'), "
        "(9223372036854775807,'Alcoholic','Largest id')")));
    // Neither sorted by name nor cut at any id.
    QCOMPARE(listing(*m_store, QStringLiteral("Alcoholic")),
             (Listing{{QStringLiteral("Zombie"), 20},
                      {QStringLiteral("Amaretto Sour"), 30},
                      {QStringLiteral("Largest id"), Q_INT64_C(9223372036854775807)}}));
    QCOMPARE(listing(*m_store, QStringLiteral("Non-Alcoholic")), (Listing{{QStringLiteral("Latte"), 10}}));
    // An unknown category lists nothing and is not a failure, which listing would show as an extra
    // pair.
    QCOMPARE(listing(*m_store, QStringLiteral("Neither")), Listing());
}

void RecipeStoresTest::addedRecipeReadsBackExactly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("fields");
    // Each line is 27 characters, and the cup takes 3 bytes in UTF-8, so a line is 29 bytes;
    // repeated 120000 times that gives 3,480,000 bytes for ingredients and twice that for
    // preparation.
    const QString megabytes = QStringLiteral("Stir ☕ slowly, then again.\n").repeated(120000);
    // Each case is the five fields in Fields order. The quotes, backslashes, SQL text and
    // parameter markers such as $1, ? and :name would change the statement if the store spliced
    // values into SQL instead of storing them as written.
    const QList<QPair<const char *, QStringList>> cases{
        {"plain", {"Alcoholic", "Irish Coffee", "1", "Whiskey\nCoffee", "Pour."}},
        {"empty fields", {"Non-Alcoholic", "", "", "", ""}},
        {"quotes and backslashes", {"Alcoholic", "Tom's \"Special\" \\n \\'", "1\\", "'';\"\\\\", "\\x00 \\\\'"}},
        {"SQL fragments",
         {"Alcoholic", "x'); DROP TABLE Items; --", "1 OR 1=1", "$1 $2 ? ?1 :name", "'; DELETE FROM Items WHERE ''='"}},
        {"several megabytes", {"Non-Alcoholic", "Long", "1", megabytes, megabytes + megabytes}},
        {"any Unicode",
         {"Alcoholic", "☕🍹 Café \u202Eolleh e\u0301", "٢", "קפה\n咖啡\n\U0001F378", "اخلط ببطء \uFFFD \U0010FFFD"}},
        {"category of another program", {"Tea", "Chai", "4", "Tea", "Brew."}},
    };
    for (const QString &kind : StoreBackend::kinds()) {
        for (const auto &[tag, fields] : cases)
            newKindRow(kind, tag) << fields;
    }
}

// The added row must come back through find under the returned id, through list under its
// category, and unchanged in the raw table.
void RecipeStoresTest::addedRecipeReadsBackExactly()
{
    QFETCH(QStringList, fields);
    QVERIFY(openStore());
    const Recipe added = recipe(fields[0], fields[1], fields[2], fields[3], fields[4]);
    const Outcome<qint64> id = m_store->add(added);
    QVERIFY(succeeded(id));

    const Outcome<Recipe> found = m_store->find(*id);
    QVERIFY(found);
    QCOMPARE(found->id, *id);
    QCOMPARE(fieldsOf(*found), fields);
    QCOMPARE(listing(*m_store, fields[0]), (Listing{{fields[1], *id}}));
    // Stored as the texts themselves, not as something the store would have to undo.
    QCOMPARE(m_backend->rows(QStringLiteral("SELECT %1 FROM Items").arg(Fields)), QList<QStringList>{fields});
}

// A row with only category set: the other columns are NULL, and they must read as empty texts
// rather than make find or list fail.
void RecipeStoresTest::storedNullsReadAsEmptyTexts()
{
    QVERIFY(openStore());
    QVERIFY(m_backend->exec(QStringLiteral("INSERT INTO Items(id,category) VALUES (7,'Alcoholic')")));
    const Outcome<Recipe> found = m_store->find(7);
    QVERIFY(found);
    QCOMPARE(fieldsOf(*found), (QStringList{QStringLiteral("Alcoholic"), {}, {}, {}, {}}));
    // The NULL name reaches the listing as a null QString.
    QCOMPARE(listing(*m_store, QStringLiteral("Alcoholic")), (Listing{{QString(), 7}}));
}

// Every operation here targets an id with no row. find and remove report NotFound, while update
// reports Conflict because the row it read is no longer as it was; nothing is written.
void RecipeStoresTest::missingRecipe()
{
    QVERIFY(openStore());
    QVERIFY(m_backend->exec(QStringLiteral("INSERT INTO Items(id,category,name) VALUES (1,'Alcoholic','Kept')")));
    const Outcome<Recipe> missing = m_store->find(2);
    QVERIFY(missing.failedWith(Failure::NotFound));
    QCOMPARE(missing.failure().reason, QString());

    QVERIFY(m_store->remove(2).failedWith(Failure::NotFound));

    Recipe gone = recipe(QStringLiteral("Alcoholic"), QStringLiteral("Gone"));
    gone.id = 2;
    Recipe changed = gone;
    changed.name = QStringLiteral("Changed");
    // Gone was never stored, and the update refuses rather than inserting a row under id 2.
    QVERIFY(m_store->update(gone, changed).failedWith(Failure::Conflict));
    QCOMPARE(m_backend->rows(QStringLiteral("SELECT id,name FROM Items")),
             (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("Kept")}}));
}

// Field -1 changes nothing; 0 to 4 index the fields in fieldsOf order.
void RecipeStoresTest::updateWritesOnlyChangedFields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("field");
    const char *const names[] = {"category", "name", "yield", "ingredients", "preparation"};
    for (const QString &kind : StoreBackend::kinds()) {
        newKindRow(kind, "nothing") << -1;
        for (int field = 0; field < 5; ++field)
            newKindRow(kind, names[field]) << field;
    }
}

// Two rows, of which only id 5 is edited. Its date, which is outside the recipe's fields, must
// survive, and row 6 with its NULL date must stay as inserted.
void RecipeStoresTest::updateWritesOnlyChangedFields()
{
    QFETCH(int, field);
    QVERIFY(openStore());
    QVERIFY(m_backend->exec(QStringLiteral("INSERT INTO Items(id,date,%1) VALUES "
                                           "(5,'2024-01-02','Alcoholic','Irish Coffee','1','Whiskey','Pour.'),"
                                           "(6,NULL,'Alcoholic','Other','1','Rum','Stir.')")
                                .arg(Fields)));
    const Outcome<Recipe> original = m_store->find(5);
    QVERIFY(original);
    QStringList expected = fieldsOf(*original);
    Recipe changed = *original;
    if (field >= 0)
        expected[field] = QStringLiteral("Changed 'it' \\ 🍹");
    // Copies all five back, so changed differs from original in that one field, or in none for -1.
    changed.category = expected[0];
    changed.name = expected[1];
    changed.yield = expected[2];
    changed.ingredients = expected[3];
    changed.preparation = expected[4];

    // Even with nothing changed, the update still has to succeed.
    QVERIFY(succeeded(m_store->update(*original, changed)));
    // The date comes last in each row, and row 6's NULL date reads as an empty QString.
    QCOMPARE(m_backend->rows(QStringLiteral("SELECT %1,date FROM Items ORDER BY id").arg(Fields)),
             (QList<QStringList>{expected + QStringList{QStringLiteral("2024-01-02")},
                                 {QStringLiteral("Alcoholic"), QStringLiteral("Other"), QStringLiteral("1"),
                                  QStringLiteral("Rum"), QStringLiteral("Stir."), QString()}}));
}

// The edit always changes preparation from Pour. to Mine. A different preparation written
// elsewhere makes the edit refused, the same one lets it through, and changes to other fields are
// kept alongside Mine.
void RecipeStoresTest::updateMergesWhatChangedElsewhere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("elsewhere"); // what another program did after the recipe was read
    QTest::addColumn<QStringList>("merged"); // the stored fields after the edit; empty when it is refused
    // An empty list marks an edit that is refused.
    const QStringList refused;
    const struct
    {
        const char *tag;
        QString sql;
        QStringList merged;
    } cases[]{
        {"same field changed", QStringLiteral("UPDATE Items SET preparation='Theirs' WHERE id=5"), refused},
        {"same field changed alike",
         QStringLiteral("UPDATE Items SET preparation='Mine' WHERE id=5"),
         {"Alcoholic", "Irish Coffee", "1", "Whiskey", "Mine"}},
        {"other field changed",
         QStringLiteral("UPDATE Items SET ingredients='Theirs' WHERE id=5"),
         {"Alcoholic", "Irish Coffee", "1", "Theirs", "Mine"}},
        {"category and name changed",
         QStringLiteral("UPDATE Items SET category='Non-Alcoholic', name='Theirs' WHERE id=5"),
         {"Non-Alcoholic", "Theirs", "1", "Whiskey", "Mine"}},
        {"set to NULL",
         QStringLiteral("UPDATE Items SET yield=NULL WHERE id=5"),
         {"Alcoholic", "Irish Coffee", "NULL", "Whiskey", "Mine"}},
        {"deleted", QStringLiteral("DELETE FROM Items WHERE id=5"), refused},
        {"deleted, and its id given to another recipe",
         QStringLiteral("DELETE FROM Items WHERE id=5; INSERT INTO Items(id,%1) VALUES "
                        "(5,'Alcoholic','Old Mocha','2','Coffee','Stir.')")
             .arg(Fields),
         refused},
    };
    for (const QString &kind : StoreBackend::kinds()) {
        for (const auto &[tag, sql, merged] : cases)
            newKindRow(kind, tag) << sql << merged;
    }
}

void RecipeStoresTest::updateMergesWhatChangedElsewhere()
{
    QFETCH(QString, elsewhere);
    QFETCH(QStringList, merged);
    QVERIFY(openStore());
    QVERIFY(m_backend->exec(
        QStringLiteral("INSERT INTO Items(id,%1) VALUES (5,'Alcoholic','Irish Coffee','1','Whiskey','Pour.')")
            .arg(Fields)));
    const Outcome<Recipe> original = m_store->find(5);
    QVERIFY(original);
    // The other program's change, made after this store read row 5 and before it writes.
    QVERIFY(m_backend->exec(elsewhere));
    // coalesce shows a NULL yield as the text NULL; without it, rows would read NULL as an empty
    // text, the same as ''.
    const QString read
        = QStringLiteral("SELECT category,name,coalesce(yield,'NULL'),ingredients,preparation FROM Items");
    // Raw rows and the store's own reading, both taken before the edit. For the deleted cases find
    // fails, but theirsRead is used only when the edit is merged.
    const QList<QStringList> theirs = m_backend->rows(read);
    const Outcome<Recipe> theirsRead = m_store->find(5);

    Recipe changed = *original;
    changed.preparation = QStringLiteral("Mine");
    const Outcome<RecipeEdit> edit = m_store->update(*original, changed);
    if (merged.isEmpty()) {
        QVERIFY(edit.failedWith(Failure::Conflict));
        // A refused edit leaves the table exactly as the other program left it.
        QCOMPARE(m_backend->rows(read), theirs);
    } else {
        QVERIFY(succeeded(edit));
        // before holds the row as the edit found it, which is what taking the edit back writes.
        const RecipeStore::StoredRow &before = edit->before;
        QCOMPARE(m_backend->rows(read), QList<QStringList>{merged});
        // Taking the edit back puts back what the other program wrote, not what this one read.
        QVERIFY(theirsRead && before->recipe.sameFields(*theirsRead));
    }
    // The store is ready for the next command, not stuck in the refused transaction.
    QVERIFY(succeeded(m_store->add(recipe(QStringLiteral("Alcoholic"), QStringLiteral("Next")))));
}

// Two adds give distinct ids. Removing the first leaves the second listed, and removing the first
// again is NotFound and leaves the second in place.
void RecipeStoresTest::removeTakesOnlyThatRecipe()
{
    QVERIFY(openStore());
    const Outcome<qint64> first = m_store->add(recipe(QStringLiteral("Alcoholic"), QStringLiteral("First")));
    const Outcome<qint64> second = m_store->add(recipe(QStringLiteral("Alcoholic"), QStringLiteral("Second")));
    QVERIFY(first && second && *first != *second);
    QVERIFY(m_store->remove(*first));
    QCOMPARE(listing(*m_store, QStringLiteral("Alcoholic")), (Listing{{QStringLiteral("Second"), *second}}));
    QVERIFY(m_store->remove(*first).failedWith(Failure::NotFound));
    QCOMPARE(listing(*m_store, QStringLiteral("Alcoholic")).size(), 1);
}

// Each case lists the ids that a search for the term must find among the five rows the body
// inserts.
void RecipeStoresTest::searchFoldsCaseAndAccents_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QList<qint64>>("found");
    // % and _ occur only in row 3, as 100% Agave and lime_juice; read as LIKE wildcards they would
    // find every row. CREAM finds rows 1 and 2 through their ingredients. Alcoholic appears only
    // in categories, even inside Non-Alcoholic, so it finds none.
    const QList<std::tuple<const char *, QString, QList<qint64>>> cases{
        {"letter case", QStringLiteral("IRISH cOFFEE"), {2}},
        {"accents left out of the term", QStringLiteral("creme brulee"), {1}},
        {"accents in the term", QStringLiteral("CRÈME"), {1}},
        {"in the ingredients", QStringLiteral("whiskey"), {2}},
        {"in the directions", QStringLiteral("torch"), {1}},
        {"any category", QStringLiteral("chai"), {4}},
        {"category not searched", QStringLiteral("Alcoholic"), {}},
        {"percent sign", QStringLiteral("%"), {3}},
        {"underscore", QStringLiteral("_"), {3}},
        {"quote", QStringLiteral("'"), {2}},
        {"in several recipes", QStringLiteral("CREAM"), {1, 2}},
        {"found nowhere", QStringLiteral("Mojito"), {}},
        {"nothing but spaces", QStringLiteral("  "), {}},
    };
    for (const QString &kind : StoreBackend::kinds()) {
        for (const auto &[tag, term, found] : cases)
            newKindRow(kind, tag) << term << found;
    }
}

void RecipeStoresTest::searchFoldsCaseAndAccents()
{
    QFETCH(QString, term);
    QFETCH(QList<qint64>, found);
    QVERIFY(openStore());
    QVERIFY(m_backend->exec(
        QStringLiteral("INSERT INTO Items(id,%1) VALUES "
                       "(1,'Non-Alcoholic','Crème brûlée','1','Cream\nSugar','Torch the top.'),"
                       "(2,'Alcoholic','Irish Coffee','1','Whiskey\nCoffee\nCream','Pour, don''t stir.'),"
                       "(3,'Alcoholic','100% Agave','1','Tequila\nlime_juice','Shake.'),"
                       "(4,'Tea','Chai',NULL,NULL,NULL),(5,NULL,NULL,NULL,NULL,NULL)")
            .arg(Fields)));
    // The name and category the search reports for each id; row 5 has no name and is never
    // expected.
    const QMap<qint64, QStringList> named{
        {1, {QStringLiteral("Crème brûlée"), QStringLiteral("Non-Alcoholic")}},
        {2, {QStringLiteral("Irish Coffee"), QStringLiteral("Alcoholic")}},
        {3, {QStringLiteral("100% Agave"), QStringLiteral("Alcoholic")}},
        {4, {QStringLiteral("Chai"), QStringLiteral("Tea")}},
    };
    QMap<qint64, QStringList> expected;
    for (qint64 id : found)
        expected.insert(id, named.value(id));

    QMap<qint64, QStringList> rows;
    // A stop flag that is never set, so the search runs to its end.
    const std::atomic<bool> never{false};
    QVERIFY(succeeded(m_store->searcher()->search(
        term,
        [&rows](QByteArrayView name, QByteArrayView category, qint64 id) {
            // A failing QVERIFY here leaves only the callback; a second report of the same id is
            // still recorded as a failure.
            QVERIFY(!rows.contains(id));
            rows.insert(id, {QString::fromUtf8(name), QString::fromUtf8(category)});
        },
        never)));
    // QMap orders by id, so the order in which the search reports rows is not checked.
    QCOMPARE(rows, expected);
}

void RecipeStoresTest::listAllReadsEveryCategory()
{
    QVERIFY(openStore());
    QVERIFY(
        m_backend->exec(QStringLiteral("INSERT INTO Items(id,%1) VALUES (1,'Alcoholic','Zombie','1','Rum','Shake.'),"
                                       "(2,NULL,'Nothing',NULL,NULL,NULL),(3,'Tea','Chai','4','Tea','Brew.'),"
                                       "(4,'alcoholic','Lower case','1','Gin','Stir.'),"
                                       "(5,'Beer','Stout','1','Stout','Pour.'),"
                                       "(6,'Alcoholic','amaretto Sour','1','Amaretto','Shake.'),"
                                       "(7,'Non-Alcoholic','Latte','1','Milk','Steam.'),"
                                       "(8,'Alcoholic',NULL,'1','Rum','Stir.')")
                            .arg(Fields)));
    QList<QStringList> all;
    QVERIFY(m_store->listAll(
        [&all](const Recipe &recipe) { all << (QStringList{QString::number(recipe.id)} + fieldsOf(recipe)); }));
    // Ours in the choosers' order rather than by name; names whatever their letter case, the one
    // without a name first as an empty one would be.
    QCOMPARE(all,
             (QList<QStringList>{{"7", "Non-Alcoholic", "Latte", "1", "Milk", "Steam."},
                                 {"8", "Alcoholic", "", "1", "Rum", "Stir."},
                                 {"6", "Alcoholic", "amaretto Sour", "1", "Amaretto", "Shake."},
                                 {"1", "Alcoholic", "Zombie", "1", "Rum", "Shake."},
                                 {"2", "", "Nothing", "", "", ""},
                                 {"5", "Beer", "Stout", "1", "Stout", "Pour."},
                                 {"3", "Tea", "Chai", "4", "Tea", "Brew."},
                                 {"4", "alcoholic", "Lower case", "1", "Gin", "Stir."}}));
}

// Row 7 mixes a NULL category, the text NULL as its name, an empty yield and a NULL preparation,
// so ExactRows tells whether replace puts each of them back as it was, date included.
void RecipeStoresTest::replacePutsBackTheExactRow()
{
    QVERIFY(openStore());
    const QString odd = QStringLiteral("Tom's \"Special\" \\ ☕\n🍹 ");
    QVERIFY(m_backend->exec(QStringLiteral("INSERT INTO Items(id,date,%1) VALUES "
                                           "(7,'2024-01-02',NULL,'NULL','','Tom''s \"Special\" \\ ☕\n🍹 ',NULL),"
                                           "(8,NULL,'Alcoholic','Neighbour','1','Rum','Stir.')")
                                .arg(Fields)));
    const QList<QStringList> before = m_backend->rows(ExactRows);
    QCOMPARE(before.size(), 2);
    // The snapshot of row 7, from which the row is later restored exactly.
    const std::shared_ptr<const StoredRecipe> stored = rowOf(m_store->snapshot(7));
    QVERIFY(stored);
    QCOMPARE(stored->recipe.id, qint64(7));
    // As a Recipe, both NULLs and the empty yield read as empty texts, while the text NULL stays
    // the name.
    QCOMPARE(fieldsOf(stored->recipe), (QStringList{QString(), QStringLiteral("NULL"), QString(), odd, QString()}));

    // Replacing the stored row with nothing deletes row 7, and row 8, later in id order, is all
    // that remains.
    QVERIFY(succeeded(m_store->replace(stored.get(), nullptr)));
    QCOMPARE(m_backend->rows(ExactRows), before.mid(1));

    // Someone else took the id meanwhile: theirs stays.
    QVERIFY(m_backend->exec(QStringLiteral("INSERT INTO Items(id,category,name) VALUES (7,'Alcoholic','Theirs')")));
    const QList<QStringList> theirs = m_backend->rows(ExactRows);
    QVERIFY(m_store->replace(nullptr, stored.get()).failedWith(Failure::Conflict));
    QCOMPARE(m_backend->rows(ExactRows), theirs);

    QVERIFY(m_backend->exec(QStringLiteral("DELETE FROM Items WHERE id=7")));
    // Replacing nothing with the stored row, once id 7 is free again.
    QVERIFY(succeeded(m_store->replace(nullptr, stored.get())));
    QCOMPARE(m_backend->rows(ExactRows), before);
    const Outcome<Recipe> found = m_store->find(7);
    QVERIFY(found);
    QVERIFY(found->sameFields(stored->recipe));
}

void RecipeStoresTest::undoKeepsAnotherProgramsColumns_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("theirs"); // how the other program changed Items after storing its row
    // The plain column after the computed one catches values put back into the wrong columns.
    const QString late = QStringLiteral("; ALTER TABLE Items ADD COLUMN late TEXT DEFAULT 'late'");
    // A label generated from name and preparation: SQLite takes AS for it, while PostgreSQL needs
    // GENERATED ALWAYS AS ... STORED.
    const QString label = QStringLiteral("ALTER TABLE Items ADD COLUMN label TEXT ");
    const QString byName = QStringLiteral("(name || ': ' || preparation)");
    for (const QString &kind : StoreBackend::kinds()) {
        newKindRow(kind, "plain columns") << QString();
        newKindRow(kind, "generated column") << label
                + (kind == QLatin1String("sqlite") ? QStringLiteral("AS ") + byName
                                                   : QStringLiteral("GENERATED ALWAYS AS %1 STORED").arg(byName))
                + late;
    }
    // PostgreSQL then rejects an explicit id in a plain INSERT, and the restore at the end of the
    // body still expects row 5 back under id 5.
    newKindRow(QStringLiteral("postgres"), "id always generated")
        << QStringLiteral("ALTER TABLE Items ALTER COLUMN id SET GENERATED ALWAYS") + late;
}

// A book shared with another program whose Items has columns of its own: taking back an edit or
// a delete puts back its values too, of their types, and leaves to the database what it computes.
void RecipeStoresTest::undoKeepsAnotherProgramsColumns()
{
    QFETCH(QString, theirs);
    QVERIFY(openStore());
    // price and note exist only for the other program; the row stores 3.50 in price.
    QVERIFY(m_backend->exec(QStringLiteral("ALTER TABLE Items ADD COLUMN price NUMERIC; ALTER TABLE Items ADD COLUMN "
                                           "note TEXT; INSERT INTO Items(id,price,note,%1) VALUES "
                                           "(5,3.50,'theirs','Alcoholic','Irish Coffee','1','Whiskey','Pour.')")
                                .arg(Fields)));
    QVERIFY(theirs.isEmpty() || m_backend->exec(theirs));
    // Every column, theirs included, so the comparisons cover those columns as well as the
    // recipe's.
    const QString read = QStringLiteral("SELECT * FROM Items");
    const QList<QStringList> before = m_backend->rows(read);
    const Outcome<Recipe> original = m_store->find(5);
    QVERIFY(original);
    Recipe changed = *original;
    changed.preparation = QStringLiteral("Mine");
    // The row as it was before the edit, kept to take the edit back.
    const std::shared_ptr<const StoredRecipe> unedited = rowBefore(m_store->update(*original, changed));
    QVERIFY(unedited);
    // The row after the edit, kept to redo it.
    const std::shared_ptr<const StoredRecipe> edited = rowOf(m_store->snapshot(5));
    QVERIFY(edited);
    const QList<QStringList> after = m_backend->rows(read);
    // Undo, then redo. The database computes the generated label again from the restored name and
    // preparation, Irish Coffee: Pour. and then Irish Coffee: Mine.
    QVERIFY(succeeded(m_store->replace(edited.get(), unedited.get())));
    QCOMPARE(m_backend->rows(read), before);
    QVERIFY(succeeded(m_store->replace(unedited.get(), edited.get())));
    QCOMPARE(m_backend->rows(read), after);

    // Delete, then put back: the row must return with price, note and late as they were, and with
    // label computed again.
    QVERIFY(succeeded(m_store->replace(edited.get(), nullptr)));
    QVERIFY(succeeded(m_store->replace(nullptr, edited.get())));
    QCOMPARE(m_backend->rows(read), after);
}

// The snapshot keeps the date and keeps NULL apart from empty, so each change makes replace
// refuse, even one a Recipe cannot show, such as a NULL name made ''.
void RecipeStoresTest::replaceRefusesWhatChangedElsewhere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("elsewhere"); // what another program did after the snapshot
    const QList<QPair<const char *, QString>> cases{
        {"field changed", QStringLiteral("UPDATE Items SET ingredients='Theirs' WHERE id=5")},
        {"date changed", QStringLiteral("UPDATE Items SET date='2024-01-03' WHERE id=5")},
        {"NULL made empty", QStringLiteral("UPDATE Items SET name='' WHERE id=5")},
        {"empty made NULL", QStringLiteral("UPDATE Items SET yield=NULL WHERE id=5")},
        {"deleted", QStringLiteral("DELETE FROM Items WHERE id=5")},
    };
    for (const QString &kind : StoreBackend::kinds()) {
        for (const auto &[tag, sql] : cases)
            newKindRow(kind, tag) << sql;
    }
}

void RecipeStoresTest::replaceRefusesWhatChangedElsewhere()
{
    QFETCH(QString, elsewhere);
    QVERIFY(openStore());
    // name is NULL and yield is '', so the cases that turn NULL into empty and empty into NULL
    // each change something.
    QVERIFY(m_backend->exec(
        QStringLiteral("INSERT INTO Items(id,date,%1) VALUES (5,'2024-01-02','Alcoholic',NULL,'','Rum','Stir.')")
            .arg(Fields)));
    const std::shared_ptr<const StoredRecipe> stored = rowOf(m_store->snapshot(5));
    QVERIFY(stored);
    QVERIFY(m_backend->exec(elsewhere));
    const QList<QStringList> theirs = m_backend->rows(ExactRows);

    // Deleting from the snapshot is refused, and the table stays as the other program left it.
    QVERIFY(m_store->replace(stored.get(), nullptr).failedWith(Failure::Conflict));
    QCOMPARE(m_backend->rows(ExactRows), theirs);
    // The store is ready for the next command, not stuck in the refused transaction.
    QVERIFY(succeeded(m_store->add(recipe(QStringLiteral("Alcoholic"), QStringLiteral("Next")))));
}

// Five recipes. The first two match rows already stored, with empty texts matching NULLs in the
// second. The third differs in preparation, the fourth is new, and the fifth is its twin within
// the same import. That gives 2 imported and 3 present, and a second import finds all 5 present.
void RecipeStoresTest::importSkipsTwins()
{
    QVERIFY(openStore());
    QVERIFY(m_backend->exec(QStringLiteral("INSERT INTO Items(%1) VALUES ('Alcoholic','Zombie','1','Rum','Shake.'),"
                                           "('Alcoholic','Empty',NULL,NULL,NULL)")
                                .arg(Fields)));
    const QList<Recipe> recipes{
        recipe(QStringLiteral("Alcoholic"), QStringLiteral("Zombie"), QStringLiteral("1"), QStringLiteral("Rum"),
               QStringLiteral("Shake.")), // stored already
        recipe(QStringLiteral("Alcoholic"), QStringLiteral("Empty"), {}, {}, {}), // stored, with NULLs
        recipe(QStringLiteral("Alcoholic"), QStringLiteral("Zombie"), QStringLiteral("1"), QStringLiteral("Rum"),
               QStringLiteral("Shake!")), // one field differs
        recipe(QStringLiteral("Non-Alcoholic"), QStringLiteral("Latte")),
        recipe(QStringLiteral("Non-Alcoholic"), QStringLiteral("Latte")), // twin of the one before
    };
    Outcome<RecipeStore::ImportCount> count = m_store->importRecipes(recipes);
    QVERIFY(count);
    QCOMPARE(count->imported, 2);
    QCOMPARE(count->present, 3);
    QCOMPARE(
        m_backend->rows(QStringLiteral("SELECT name,preparation FROM Items ORDER BY id")),
        (QList<QStringList>{{"Zombie", "Shake."}, {"Empty", QString()}, {"Zombie", "Shake!"}, {"Latte", "Pour."}}));
    count = m_store->importRecipes(recipes);
    QVERIFY(count);
    QCOMPARE(count->imported, 0);
    QCOMPARE(count->present, 5);
}

QTEST_GUILESS_MAIN(RecipeStoresTest)
#include "tst_recipestores.moc"
