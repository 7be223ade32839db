/*
 * Runs the SQLite recipe store against database files built from SQL, as other programs may leave
 * them, and checks both what the store returns and the exact types and bytes left in the file.
 * Each test builds its file through StoreFile, whose made() caches the built bytes per SQL text,
 * so every data row starts from an identical copy; the store is then opened on it. Helpers turn
 * recipes into SQL (insert, threeRecipes, oddRecipesSql) and read results back in comparable form
 * (listed, rowsExactly, addedExactly). perform runs one store operation on Mocha, so the lock,
 * refusal and shape tests share the same calls. Most tests end with writable(), which fails at
 * once if the store left a lock behind.
 */
#include "store/sqliterecipestore.h"
#include "support/damageddatabase.h"
#include "support/filebytes.h"
#include "support/oddrecipes.h"
#include "support/outcomes.h"
#include "support/shortbusytimeout.h"
#include "support/sqlitefixture.h"

#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The recipe store against SQLite files as other programs may have left them.
class RecipeStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Each test slot has a _data slot that QTest runs first to fill a table of rows; the test then
    // runs once per row, reading its values with QFETCH.
    void listsOneCategoryInTheDatabasesOrder_data();
    void listsOneCategoryInTheDatabasesOrder();
    void listReadsOnlyItsCategory_data();
    void listReadsOnlyItsCategory();
    void listsWithoutAnIndexItCannotMake_data();
    void listsWithoutAnIndexItCannotMake();
    void findsOddContents_data();
    void findsOddContents();
    void addStoresTheFieldsExactly_data();
    void addStoresTheFieldsExactly();
    void updateWritesOnlyTheChangedField_data();
    void updateWritesOnlyTheChangedField();
    void updateRefusesWhatChangedMeanwhile_data();
    void updateRefusesWhatChangedMeanwhile();
    void removeTakesExactlyThatRecipe_data();
    void removeTakesExactlyThatRecipe();
    void missingRecipeIsNotFound_data();
    void missingRecipeIsNotFound();
    void itemsOfAnotherShape_data();
    void itemsOfAnotherShape();
    void anotherProgramsLock_data();
    void anotherProgramsLock();
    void refusalsCarryTheDatabasesMessage_data();
    void refusalsCarryTheDatabasesMessage();
    void fileRenamedOverTheBook_data();
    void fileRenamedOverTheBook();
};

namespace {

// Ids 1 to 3. Tests rely on Mocha having id 2 and being the only Alcoholic recipe of the three,
// and on Cortado having the largest id.
const Recipe Latte{1, "Non-Alcoholic", "Latte", "1", "Espresso\nMilk", "Steam the milk."};
const Recipe Mocha{2, "Alcoholic", "Mocha", "2", "Espresso\nChocolate\nRum", "Stir."};
const Recipe Cortado{3, "Non-Alcoholic", "Cortado", "1", "Espresso\nMilk", "Pour."};

// Builds an SQL string literal by doubling each single quote, so Barista's becomes 'Barista''s'.
// It is used only to write fixture SQL and is never handed to the store.
QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// An insert into the table of the recipes in the order given, ids included.
QString insert(const QString &table, const QList<Recipe> &recipes)
{
    QStringList rows;
    for (const Recipe &recipe : recipes) {
        // The values follow the explicit column list below, so the table's own column order does
        // not matter; within each row the fields come in the order of Recipe's initializer:
        // category, name, yield, ingredients, preparation.
        rows << QStringLiteral("(%1,%2,%3,%4,%5,%6)")
                    .arg(recipe.id)
                    .arg(quoted(recipe.category), quoted(recipe.name), quoted(recipe.yield), quoted(recipe.ingredients),
                         quoted(recipe.preparation));
    }
    // All rows go into one multi-row VALUES. The trailing semicolon lets callers append further
    // statements directly, as the view and trigger fixtures do.
    return QStringLiteral("INSERT INTO %1(id,category,name,yield,ingredients,preparation) VALUES%2;")
        .arg(table, rows.join(QLatin1Char(',')));
}

QString threeRecipes()
{
    // Uses the store's own CREATE statement, so the table has the shape the store makes, with
    // Latte, Mocha and Cortado under ids 1 to 3.
    return QLatin1String(SqliteRecipeStore::CreateItemsTable) + QLatin1Char(';')
        + insert(QStringLiteral("Items"), {Latte, Mocha, Cortado});
}

QStringList oddColumnTexts(const Recipe &recipe)
{
    QStringList texts;
    // OddRecipes::Fields are pointers to Recipe's string members in the order of
    // OddRecipes::Columns. The list therefore lines up column by column with rowsExactly and with
    // the expected texts of the data rows.
    for (QString Recipe::*field : OddRecipes::Fields)
        texts << recipe.*field;
    return texts;
}

// OddRecipes, and a row whose texts hold bytes that are not UTF-8.
QString oddRecipesSql()
{
    // The extra row's values are positional, so they follow the column order of the table that
    // OddRecipes::sql creates. Each CAST of a blob to TEXT keeps its bytes unchanged while giving
    // them the text type; a plain string literal could not hold such bytes.
    return OddRecipes::sql()
        + QStringLiteral("; INSERT INTO Items VALUES(10, NULL, 'Alcoholic', CAST(x'4D696C6BE9' AS TEXT),"
                         " CAST(x'53746972E9' AS TEXT), CAST(x'C3' AS TEXT), CAST(x'FF32' AS TEXT))");
}

QList<OddRecipes::Recipe> oddRecipes()
{
    // The expected texts of the id-10 row as find returns them: each byte sequence that is not
    // valid UTF-8 comes back as U+FFFD, in the order of OddRecipes::Fields.
    const QString replacement(QChar::ReplacementCharacter);
    return OddRecipes::recipes() << OddRecipes::Recipe{
               "bytes that are not UTF-8",
               10,
               {"Alcoholic", "Stir" + replacement, replacement, "Milk" + replacement, replacement + "2"}};
}

// Each row's id, then the type and the bytes of its date and of each of OddRecipes::Columns.
QList<QVariantList> rowsExactly(const QString &file)
{
    QStringList columns{QStringLiteral("id")};
    // typeof gives each value's storage class and the cast to BLOB gives its raw bytes. A number
    // stored as text, or text whose bytes are not UTF-8, therefore compares differently from what
    // a plain read would show.
    for (const QString &column : QStringList{QStringLiteral("date")} + OddRecipes::Columns)
        columns << QStringLiteral("typeof(%1), CAST(%1 AS BLOB)").arg(column);
    // There is no ORDER BY, so rows come in the order SQLite reads the table; before and after
    // results are compared in that order.
    return SqliteFixture::rows(file, QStringLiteral("SELECT %1 FROM Items").arg(columns.join(QLatin1Char(','))));
}

// A row of rowsExactly as the store writes a new recipe.
QVariantList addedExactly(qint64 id, const Recipe &recipe)
{
    // The new row's date is NULL: typeof gives "null", and the cast gives NULL, which arrives as
    // an invalid QVariant. Every recipe column is then expected as text holding the field's UTF-8
    // bytes.
    QVariantList row{id, QStringLiteral("null"), QVariant()};
    for (const QString &text : oddColumnTexts(recipe))
        row << QStringLiteral("text") << text.toUtf8();
    return row;
}

// "name|id" for each row the store lists, the name as the bytes it handed over.
QList<QByteArray> listed(RecipeStore &store, const QString &category, bool *ok = nullptr)
{
    QList<QByteArray> rows;
    // QByteArrayView does not own its bytes, so each name is copied with toByteArray before the
    // next call. Pairing the name with its id keeps the comparison in the store's own order.
    const bool listedAll = succeeded(store.list(category, [&rows](QByteArrayView name, qint64 id) {
        rows << name.toByteArray() + '|' + QByteArray::number(id);
    }));
    // ok reports the outcome of the whole list, apart from the rows gathered before any failure.
    if (ok)
        *ok = listedAll;
    return rows;
}

// One operation of the store on Mocha, as a window runs it; whether it worked.
Outcome<void> perform(RecipeStore &store, const QString &operation)
{
    // Every operation targets Mocha (id 2), so tests can check that the other rows stay as they
    // were. add and update both write the name Mocha Royal, which tests look for afterwards. Any
    // operation string not matched below falls through to remove.
    Recipe royal = Mocha;
    royal.name = QStringLiteral("Mocha Royal");
    if (operation == QLatin1String("list"))
        return store.list(Mocha.category, [](QByteArrayView, qint64) {});
    if (operation == QLatin1String("find"))
        return withoutValue(store.find(Mocha.id));
    if (operation == QLatin1String("add"))
        return withoutValue(store.add(royal));
    if (operation == QLatin1String("update"))
        return withoutValue(store.update(Mocha, royal));
    return store.remove(Mocha.id);
}

// A store on a file that the fixture's SQL made before.
struct StoreFile
{
    // dir is declared before store, so store is destroyed first and dir removes the directory
    // last.
    QTemporaryDir dir;
    // The store's busy timeout is ShortBusyTimeoutMs; anotherProgramsLock expects that wait to run
    // out while the other transaction holds its lock.
    SqliteRecipeStore store{ShortBusyTimeoutMs};

    QString file() const { return dir.filePath(QStringLiteral("recipes.rsd")); }

    bool open(const QString &sql)
    {
        // Writes the cached bytes to this fixture's own file, so a test changes only its private
        // copy and never the cache.
        if (!writeFileBytes(file(), made(sql)))
            return false;
        const bool opened = succeeded(store.open(file()));
        // qVerify is called directly because QVERIFY expands to a bare return, which cannot
        // compile in a function returning bool. The failure is still recorded, and the caller's
        // QVERIFY on the result stops the test.
        QTest::qVerify(opened, "store.open(file())", "", __FILE__, __LINE__);
        return opened;
    }

    // The file the SQL makes, made once per run: several tests start from the same megabytes.
    static QByteArray made(const QString &sql)
    {
        // Keyed by the exact SQL text. A build that fails is not cached, so the next call with
        // that SQL tries again.
        static QHash<QString, QByteArray> files;
        if (!files.contains(sql)) {
            // The temporary directory and its file are deleted at the end of this block; only the
            // bytes read from the file are kept.
            const QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("made.rsd"));
            // Without waiting for the disk: the fixture is not under test.
            if (!SqliteFixture::exec(file, "PRAGMA synchronous=OFF; BEGIN;" + sql + ";COMMIT"))
                return {};
            files.insert(sql, fileBytes(file));
        }
        return files.value(sql);
    }

    // SELECT * without ORDER BY: comparing two results shows any change to any value, any added or
    // removed row, or any change in the order rows are read.
    QList<QVariantList> table(const QString &name = QStringLiteral("Items")) const
    {
        return SqliteFixture::rows(file(), QStringLiteral("SELECT * FROM %1").arg(name));
    }

    // Whether anyone may write: a lock left behind would make this fail at once.
    bool writable() const
    {
        // BEGIN IMMEDIATE takes the write lock and ROLLBACK releases it, so the check itself
        // changes nothing in the file.
        return SqliteFixture::exec(file(), QStringLiteral("PRAGMA busy_timeout=0; BEGIN IMMEDIATE; ROLLBACK"));
    }
};

} // namespace

void RecipeStoreTest::listsOneCategoryInTheDatabasesOrder_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QList<QByteArray>>("expected");
    // Names in expected are bytes. The id-10 name appears as its raw stored bytes, not with the
    // replacement character that find gives.
    const QString odd = oddRecipesSql();
    // In the order of the rows, not of names or ids: what the list shows is what the file holds.
    QTest::newRow("Alcoholic") << odd << "Alcoholic"
                               << QList<QByteArray>{"Latte|3", QStringLiteral("☕🍹 Café \u202Eolleh|5").toUtf8(),
                                                    "Milk\xe9|10", "Largest id|9223372036854775807"};
    QTest::newRow("Non-Alcoholic") << odd << "Non-Alcoholic"
                                   << QList<QByteArray>{"Smallest id|-9223372036854775808", "|1", "42|2", "Big|4"};
    // Category matching is case-sensitive: "alcoholic" lists only the row stored in lower case.
    QTest::newRow("letter case counts") << odd << "alcoholic" << QList<QByteArray>{"lower case|6"};
    // An empty category matches no row.
    QTest::newRow("no category") << odd << "" << QList<QByteArray>();
    // This table has another column order, no primary key and rows inserted as 5, 2, 9, and they
    // are listed in that insertion order.
    QTest::newRow("rows out of id order")
        << QStringLiteral("CREATE TABLE Items(id INTEGER, category TEXT, name TEXT, preparation TEXT, ingredients TEXT,"
                          " yield TEXT); INSERT INTO Items(id, category, name) VALUES (5, 'Alcoholic', 'Five'),"
                          " (2, 'Alcoholic', 'Two'), (9, 'Alcoholic', 'Nine'), (1, 'Non-Alcoholic', 'One')")
        << "Alcoholic" << QList<QByteArray>{"Five|5", "Two|2", "Nine|9"};
    const QString quotes = QLatin1String(SqliteRecipeStore::CreateItemsTable)
        + QStringLiteral("; INSERT INTO Items(id, category, name) VALUES (1, 'Barista''s', 'Quoted'),"
                         " (2, 'Alcoholic', 'Irish Coffee')");
    QTest::newRow("quote in the category") << quotes << "Barista's" << QList<QByteArray>{"Quoted|1"};
    // A category that would widen the query if pasted into SQL matches nothing, even though two
    // rows exist.
    QTest::newRow("SQL as the category") << quotes << "' OR 1=1 --" << QList<QByteArray>();
}

void RecipeStoreTest::listsOneCategoryInTheDatabasesOrder()
{
    QFETCH(QString, sql);
    QFETCH(QString, category);
    QFETCH(QList<QByteArray>, expected);
    StoreFile fixture;
    QVERIFY(fixture.open(sql));
    bool ok = false;
    QCOMPARE(listed(fixture.store, category, &ok), expected);
    QVERIFY(ok);
}

// Forty large recipes of one category, then two of the other at the end of the table. Another
// program's table under the history's name keeps the history out, so that the file's middle page
// holds recipes rather than their copies.
QString twoCategories()
{
    // zeroblob(1000) in preparation makes each of the forty rows about a kilobyte, spreading them
    // over many pages. The two Alcoholic rows, inserted last, get ids 41 and 42.
    return QLatin1String(SqliteRecipeStore::CreateItemsTable) + QStringLiteral(";CREATE TABLE ItemVersions(note)")
        + QStringLiteral(";WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<40) "
                         "INSERT INTO Items(category,name,preparation) SELECT 'Non-Alcoholic', 'Recipe '||i, "
                         "zeroblob(1000) FROM n; INSERT INTO Items(category,name) VALUES('Alcoholic','Mocha'),"
                         "('Alcoholic','Irish Coffee')");
}

void RecipeStoreTest::listReadsOnlyItsCategory_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("index made at open") << twoCategories();
    // Another program's index on category, under another name, already covers the same lookup.
    QTest::newRow("theirs of the same shape")
        << twoCategories() + QStringLiteral(";CREATE INDEX theirs ON Items(category)");
}

// The other category's rows sit on a page damaged beyond reading: a list that read them would fail.
void RecipeStoreTest::listReadsOnlyItsCategory()
{
    QFETCH(QString, sql);
    StoreFile fixture;
    QVERIFY(fixture.open(sql));
    // ensureItemsTable runs before the damage, so whatever the store writes at this step goes in
    // while the file is whole.
    QVERIFY(succeeded(fixture.store.ensureItemsTable()));
    QVERIFY(damageMiddlePage(fixture.file()));
    bool ok = false;
    QCOMPARE(listed(fixture.store, QStringLiteral("Alcoholic"), &ok),
             (QList<QByteArray>{"Mocha|41", "Irish Coffee|42"}));
    QVERIFY(ok);
    // Listing the other category has to read the damaged page, so it must fail; this shows that
    // the damage really falls on recipe rows.
    QVERIFY(!succeeded(fixture.store.list(QStringLiteral("Non-Alcoholic"), [](QByteArrayView, qint64) {})));
}

void RecipeStoreTest::listsWithoutAnIndexItCannotMake_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QByteArray>("begin"); // another program's transaction, held while the store opens
    QTest::newRow("read-only file") << true << QByteArray();
    QTest::newRow("another program reading") << false << QByteArray("BEGIN; SELECT count(*) FROM Items");
    QTest::newRow("another program writing")
        << false << QByteArray("BEGIN IMMEDIATE; INSERT INTO Items(category,name) VALUES('Other','Theirs')");
}

void RecipeStoreTest::listsWithoutAnIndexItCannotMake()
{
    QFETCH(bool, readOnly);
    QFETCH(QByteArray, begin);
    StoreFile fixture;
    // Writes the bytes directly instead of calling fixture.open, so the file can be made
    // read-only, or locked by another program, before the store first opens it.
    QVERIFY(writeFileBytes(fixture.file(), StoreFile::made(threeRecipes())));
    if (readOnly)
        SqliteFixture::makeReadOnly(fixture.file());
    {
        // An optional, so that only rows with SQL hold another transaction; it ends with the
        // closing brace of this block.
        std::optional<SqliteFixture::OpenTransaction> other;
        if (!begin.isEmpty())
            QVERIFY(other.emplace(fixture.file(), begin.constData()).held());
        QVERIFY(succeeded(fixture.store.open(fixture.file())));
        QVERIFY(succeeded(fixture.store.ensureItemsTable()));
        bool ok = false;
        QCOMPARE(listed(fixture.store, QStringLiteral("Non-Alcoholic"), &ok),
                 (QList<QByteArray>{"Latte|1", "Cortado|3"}));
        QVERIFY(ok);
    }
    // The attempt left no index on Items behind, not even a partly made one.
    QCOMPARE(SqliteFixture::rows(fixture.file(), QStringLiteral("SELECT count(*) FROM pragma_index_list('Items')")),
             QList<QVariantList>{{qint64(0)}});
    // Nothing of the attempt stands in the way of the next write.
    if (!readOnly)
        QVERIFY(succeeded(fixture.store.add(Mocha)));
}

void RecipeStoreTest::findsOddContents_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("texts");
    for (const OddRecipes::Recipe &recipe : oddRecipes())
        QTest::newRow(recipe.tag) << recipe.id << recipe.texts;
}

// Each odd row is read back by id, and every field must come out as the texts listed in its data
// row.
void RecipeStoreTest::findsOddContents()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, texts);
    StoreFile fixture;
    QVERIFY(fixture.open(oddRecipesSql()));
    const Outcome<Recipe> found = fixture.store.find(id);
    QVERIFY(succeeded(found));
    QCOMPARE(found->id, id);
    QCOMPARE(oddColumnTexts(*found), texts);
}

void RecipeStoreTest::addStoresTheFieldsExactly_data()
{
    QTest::addColumn<Recipe>("recipe");
    // Every id is 0; add gives the recipe a new id and returns it.
    QTest::newRow("plain") << Recipe{0, "Alcoholic", "Irish Coffee", "2", "Whiskey\nCoffee\nCream", "Stir."};
    QTest::newRow("empty fields") << Recipe{0, "Non-Alcoholic", "", "", "", ""};
    QTest::newRow("any Unicode") << Recipe{0,
                                           "Non-Alcoholic",
                                           QStringLiteral("☕🍹 Café \u202Eolleh ﷽"),
                                           QStringLiteral("٢ \U0001F600"),
                                           QStringLiteral("e\u0301\u0327 \uFEFF") + QChar(0) + QStringLiteral("tail"),
                                           QStringLiteral("Line\r\nnext\u2028para\u2029end\t")};
    // Ingredients take 14 UTF-8 bytes per repeat × 150000 = 2100000 bytes; preparation takes 5 ×
    // 500000 = 2500000 bytes.
    QTest::newRow("megabytes") << Recipe{0,
                                         "Alcoholic",
                                         "Big",
                                         "1",
                                         QStringLiteral("Rüm ☕ 🍹\n").repeated(150000),
                                         QStringLiteral("ü☕").repeated(500000)};
    QTest::newRow("quotes and SQL") << Recipe{0,
                                              "Alcoholic'; DROP TABLE Items; --",
                                              "Robert'); DELETE FROM Items; --",
                                              "\"2\" ?1 :name @p $x",
                                              "' OR '1'='1",
                                              "\"x\"); DROP TABLE Items; --"};
}

void RecipeStoreTest::addStoresTheFieldsExactly()
{
    QFETCH(Recipe, recipe);
    StoreFile fixture;
    QVERIFY(fixture.open(threeRecipes()));
    const QList<QVariantList> before = rowsExactly(fixture.file());

    const Outcome<qint64> id = fixture.store.add(recipe);
    QVERIFY(succeeded(id));
    // Ids 1 to 3 are taken, so the new recipe gets 4, the next after the largest.
    QCOMPARE(*id, Cortado.id + 1);
    // The file must hold the three earlier rows unchanged, plus exactly one new row as
    // addedExactly describes it.
    QCOMPARE(rowsExactly(fixture.file()), before + QList<QVariantList>{addedExactly(*id, recipe)});

    const Outcome<Recipe> found = fixture.store.find(*id);
    QVERIFY(found);
    QVERIFY(found->sameFields(recipe));
}

void RecipeStoreTest::updateWritesOnlyTheChangedField_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("column"); // in OddRecipes::Columns
    const QString odd = oddRecipesSql();
    // The index of name within OddRecipes::Columns, also the index into OddRecipes::Fields,
    // converted from qsizetype to int for the data column.
    const int name = int(OddRecipes::Columns.indexOf(QStringLiteral("name")));
    const QList<OddRecipes::Recipe> recipes = oddRecipes();
    // Every odd recipe gets a renamed row.
    for (const OddRecipes::Recipe &recipe : recipes)
        QTest::addRow("%s, renamed", recipe.tag) << odd << recipe.id << name;
    // Its every text is bytes that are not UTF-8: whichever field changes, the others stay.
    const OddRecipes::Recipe &notUtf8 = recipes.last();
    for (int column = 0; column < OddRecipes::Columns.size(); ++column) {
        if (column != name)
            QTest::addRow("%s, new %s", notUtf8.tag, qPrintable(OddRecipes::Columns[column]))
                << odd << notUtf8.id << column;
    }
    // Columns declared TEXT turn numbers into text; columns without a type keep them numbers.
    QTest::newRow("numbers in columns without a type, renamed")
        << "CREATE TABLE Items(id INTEGER PRIMARY KEY, date, category, name, preparation, ingredients, yield);"
           " INSERT INTO Items VALUES(1, 20240101, 'Alcoholic', 42, 2.5, -7, 9007199254740993)"
        << qint64(1) << name;
}

// The user changes one field of a recipe another program wrote: that field is stored as typed,
// and every other value keeps its type and its bytes, in this row and in all others.
void RecipeStoreTest::updateWritesOnlyTheChangedField()
{
    QFETCH(QString, sql);
    QFETCH(qint64, id);
    QFETCH(int, column);
    StoreFile fixture;
    QVERIFY(fixture.open(sql));
    QList<QVariantList> expected = rowsExactly(fixture.file());

    const Outcome<Recipe> original = fixture.store.find(id);
    QVERIFY(original);
    Recipe changed = *original;
    // The typed value mixes a quote, a non-ASCII character and SQL, so the value must be stored as
    // given rather than read as part of a statement.
    const QString typed = QStringLiteral("Bob's ☕'); DROP TABLE Items; --");
    // The member pointer at the column's index selects the field that changes.
    changed.*OddRecipes::Fields[column] = typed;
    QVERIFY(succeeded(fixture.store.update(*original, changed)));

    for (QVariantList &row : expected) {
        if (row[0] == id) {
            // rowsExactly puts the id at index 0, the date's type and bytes at 1 and 2, then a
            // pair per column. Column 0 therefore sits at 3 and 4, and column 2 at 7 and 8.
            const int type = 3 + 2 * column; // after the id and the date
            row[type] = QStringLiteral("text");
            row[type + 1] = typed.toUtf8();
        }
    }
    QCOMPARE(rowsExactly(fixture.file()), expected);
}

void RecipeStoreTest::updateRefusesWhatChangedMeanwhile_data()
{
    QTest::addColumn<QString>("meanwhile"); // another program's SQL while the user edits Mocha
    QTest::addColumn<QString>("storedAs2"); // the name then stored under Mocha's id
    QTest::newRow("renamed") << "UPDATE Items SET name='Mocha Latte' WHERE id=2"
                             << "Mocha Latte";
    // A change to a field the user did not touch is merged: the stores' shared table shows it.
    QTest::newRow("removed") << "DELETE FROM Items WHERE id=2" << QString();
    // With ids 2 and 3 deleted, 1 is the largest left, so the new row takes id 2; the QCOMPARE of
    // storedAs2 in the test confirms this.
    QTest::newRow("removed, and its id given to a new recipe")
        << "DELETE FROM Items WHERE id=3; DELETE FROM Items WHERE id=2;"
           " INSERT INTO Items(category, name) VALUES('Non-Alcoholic', 'Flat White')"
        << "Flat White";
}

void RecipeStoreTest::updateRefusesWhatChangedMeanwhile()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, storedAs2);
    StoreFile fixture;
    QVERIFY(fixture.open(threeRecipes()));
    // The recipe is read before the other program's change, as a window would have read it when
    // the user began editing.
    const Outcome<Recipe> original = fixture.store.find(Mocha.id);
    QVERIFY(original);
    QVERIFY(SqliteFixture::exec(fixture.file(), meanwhile));
    const auto theirs = fixture.table();
    // Confirms that the other program's SQL left under id 2 what the data row expects: the new
    // name, NULL for no row, or the new recipe.
    QCOMPARE(SqliteFixture::rows(fixture.file(), QStringLiteral("SELECT name FROM Items WHERE id=2")).value(0).value(0),
             storedAs2.isNull() ? QVariant() : QVariant(storedAs2));

    Recipe changed = *original;
    changed.name = QStringLiteral("Mocha Royal");
    // The update must be refused as a conflict, and the table must stay exactly as the other
    // program left it.
    QVERIFY(fixture.store.update(*original, changed).failedWith(Failure::Conflict));
    QCOMPARE(fixture.table(), theirs);
    QVERIFY(fixture.writable());
}

void RecipeStoreTest::removeTakesExactlyThatRecipe_data()
{
    QTest::addColumn<qint64>("id");
    for (const OddRecipes::Recipe &recipe : oddRecipes())
        QTest::newRow(recipe.tag) << recipe.id;
}

void RecipeStoreTest::removeTakesExactlyThatRecipe()
{
    QFETCH(qint64, id);
    StoreFile fixture;
    QVERIFY(fixture.open(oddRecipesSql()));
    QList<QVariantList> expected = rowsExactly(fixture.file());
    // Expected is the file as it was, minus every row with this id.
    expected.removeIf([id](const QVariantList &row) { return row[0] == id; });
    // Exactly one row had the id, so the removal is a real one and not a no-op on a missing row.
    QCOMPARE(expected.size(), oddRecipes().size() - 1);

    QVERIFY(succeeded(fixture.store.remove(id)));
    QCOMPARE(rowsExactly(fixture.file()), expected);
}

void RecipeStoreTest::missingRecipeIsNotFound_data()
{
    QTest::addColumn<QString>("meanwhile"); // another program's SQL after the list was read
    QTest::addColumn<qint64>("id");
    // A null SQL string: exec must still succeed, so the file stays as it was built.
    QTest::newRow("never stored") << QString() << qint64(99);
    QTest::newRow("removed by another program") << "DELETE FROM Items WHERE id=2" << Mocha.id;
}

void RecipeStoreTest::missingRecipeIsNotFound()
{
    QFETCH(QString, meanwhile);
    QFETCH(qint64, id);
    StoreFile fixture;
    QVERIFY(fixture.open(threeRecipes()));
    QVERIFY(SqliteFixture::exec(fixture.file(), meanwhile));
    // The whole file is kept as bytes, so any write at all, even one that restores the same
    // values, would show.
    const QByteArray before = fileBytes(fixture.file());

    QVERIFY(fixture.store.find(id).failedWith(Failure::NotFound));
    const Outcome<void> removed = fixture.store.remove(id);
    QVERIFY(removed.failedWith(Failure::NotFound));
    // A missing recipe carries no reason text, unlike the database refusals below.
    QCOMPARE(removed.failure().reason, QString());
    QCOMPARE(fileBytes(fixture.file()), before);
    QVERIFY(fixture.writable());
}

void RecipeStoreTest::itemsOfAnotherShape_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table"); // where the recipes are
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message"); // empty: the operation works

    // Here the recipes live in the table Recipes, and Items is a view over it.
    const QString recipesTable = QStringLiteral(
        "CREATE TABLE Recipes(id INTEGER PRIMARY KEY, date DATE, category TEXT, name TEXT, preparation TEXT,"
        " ingredients TEXT, yield TEXT); CREATE VIEW Items AS SELECT * FROM Recipes;");
    const QString view = recipesTable + insert(QStringLiteral("Recipes"), {Latte, Mocha, Cortado});
    // The INSTEAD OF triggers turn updates and deletes on the view into changes to Recipes, so the
    // store's operations then succeed.
    const QString viewWithTriggers = view
        + QStringLiteral("CREATE TRIGGER ItemsUpdate INSTEAD OF UPDATE ON Items BEGIN"
                         " UPDATE Recipes SET category=NEW.category, name=NEW.name, preparation=NEW.preparation,"
                         " ingredients=NEW.ingredients, yield=NEW.yield WHERE id=OLD.id; END;"
                         " CREATE TRIGGER ItemsDelete INSTEAD OF DELETE ON Items BEGIN"
                         " DELETE FROM Recipes WHERE id=OLD.id; END;");
    // Each row's own rowid column names another row, so "rowid" finds the wrong recipe.
    const QString rowidColumn = QStringLiteral("UPDATE Items SET rowid=CASE id WHEN 1 THEN 2 WHEN 2 THEN 3 ELSE 1 END");
    // A user column named rowid hides SQLite's rowid alias. The real row number is id, the INTEGER
    // PRIMARY KEY, while "rowid" holds 3 for Mocha, which is Cortado's id.
    const QString keyAndRowid
        = QStringLiteral(
              "CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE, category TEXT, name TEXT, preparation TEXT,"
              " ingredients TEXT, yield TEXT, rowid INTEGER);")
        + insert(QStringLiteral("Items"), {Latte, Mocha, Cortado}) + rowidColumn;
    // Neither the rowid column nor the table's hidden row numbers match the ids.
    const QString noKey
        = QStringLiteral(
              "CREATE TABLE Items(rowid INTEGER, id INTEGER, date DATE, category TEXT, name TEXT, preparation TEXT,"
              " ingredients TEXT, yield TEXT);")
        + insert(QStringLiteral("Items"), {Cortado, Latte, Mocha}) + rowidColumn;

    // The message SQLite gives for changing a view that has no INSTEAD OF triggers.
    const QString isAView = QStringLiteral("cannot modify Items because it is a view");
    for (const QString &operation : {QStringLiteral("update"), QStringLiteral("remove")}) {
        const QByteArray op = operation.toLatin1();
        QTest::addRow("%s, view", op.constData()) << view << "Recipes" << operation << isAView;
        QTest::addRow("%s, view with triggers", op.constData())
            << viewWithTriggers << "Recipes" << operation << QString();
        QTest::addRow("%s, key and a rowid column", op.constData()) << keyAndRowid << "Items" << operation << QString();
        QTest::addRow("%s, a rowid column and no key", op.constData()) << noKey << "Items" << operation << QString();
    }
}

// Another program's Items: the operation on Mocha touches Mocha and nothing else, or is refused
// with the database's reason and touches nothing.
void RecipeStoreTest::itemsOfAnotherShape()
{
    QFETCH(QString, sql);
    QFETCH(QString, table);
    QFETCH(QString, operation);
    QFETCH(QString, message);
    StoreFile fixture;
    QVERIFY(fixture.open(sql));
    // Every row but Mocha's, read from wherever the recipes really are.
    const QString othersQuery = QStringLiteral("SELECT * FROM %1 WHERE id<>2").arg(table);
    const auto others = SqliteFixture::rows(fixture.file(), othersQuery);
    // Two other rows exist, so the later comparison shows that neither was touched.
    QCOMPARE(others.size(), 2);

    const Outcome<void> performed = perform(fixture.store, operation);
    // The operation succeeds exactly when the data row expects no message, and a refusal must
    // carry that message.
    QCOMPARE(bool(performed), message.isEmpty());
    QCOMPARE(performed ? QString() : performed.failure().reason, message);
    QCOMPARE(SqliteFixture::rows(fixture.file(), othersQuery), others);
    const auto mocha = SqliteFixture::rows(fixture.file(), QStringLiteral("SELECT name FROM %1 WHERE id=2").arg(table));
    // Refused: Mocha keeps its name. Update: renamed. Remove: no row with id 2 is left.
    if (!message.isEmpty())
        QCOMPARE(mocha, QList<QVariantList>{{Mocha.name}});
    else if (operation == QLatin1String("update"))
        QCOMPARE(mocha, QList<QVariantList>{{QStringLiteral("Mocha Royal")}});
    else
        QCOMPARE(mocha, QList<QVariantList>());
    QVERIFY(fixture.writable());
}

void RecipeStoreTest::anotherProgramsLock_data()
{
    QTest::addColumn<QByteArray>("begin"); // the other program's transaction
    QTest::addColumn<QString>("operation");
    // A pending write keeps others from beginning theirs; a read keeps them from committing.
    const QByteArray writing("BEGIN IMMEDIATE; INSERT INTO Items(category, name) VALUES('Alcoholic', 'Theirs')");
    const QByteArray reading("BEGIN; SELECT count(*) FROM Items");
    // Each of the three writing operations meets both a pending write and an open read.
    for (const char *operation : {"add", "update", "remove"}) {
        QTest::addRow("writing, %s", operation) << writing << operation;
        QTest::addRow("reading, %s", operation) << reading << operation;
    }
}

// Another program keeps its lock past the busy timeout: the store gives up with SQLite's message
// and leaves nothing behind, neither a half-written change nor a lock of its own.
void RecipeStoreTest::anotherProgramsLock()
{
    QFETCH(QByteArray, begin);
    QFETCH(QString, operation);
    StoreFile fixture;
    QVERIFY(fixture.open(threeRecipes()));
    const auto before = fixture.table();
    {
        // The other transaction is held only inside this block; it ends at the closing brace.
        const SqliteFixture::OpenTransaction other(fixture.file(), begin.constData());
        QVERIFY(other.held());
        const Outcome<void> performed = perform(fixture.store, operation);
        // The store gives up as a database failure, carrying SQLite's own text for a busy lock.
        QVERIFY(performed.failedWith(Failure::Database));
        QCOMPARE(performed.failure().reason, QStringLiteral("database is locked"));
    }
    // Once the other transaction has ended, the table matches its earlier state, so nothing of the
    // failed attempt and nothing of the other program's uncommitted insert stayed.
    QCOMPARE(fixture.table(), before);
    QVERIFY(fixture.writable());

    // Nothing of the failed attempt stands in the way of the next one.
    QVERIFY(succeeded(perform(fixture.store, operation)));
    // The retry succeeds and really changes the table.
    QVERIFY(fixture.table() != before);
}

void RecipeStoreTest::refusalsCarryTheDatabasesMessage_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");
    // Every operation, reads included, reports the missing table with SQLite's message.
    for (const char *operation : {"list", "find", "add", "update", "remove"})
        QTest::addRow("no Items table, %s", operation)
            << "CREATE TABLE Other(x)" << operation << "no such table: Items";
    // Appended directly after the insert's trailing semicolon. Each trigger aborts its statement
    // with the same message, which the store must pass on.
    const QString kept
        = threeRecipes()
        + QStringLiteral(
              "CREATE TRIGGER insertKept BEFORE INSERT ON Items BEGIN SELECT RAISE(ABORT, 'recipes are kept'); END;"
              "CREATE TRIGGER updateKept BEFORE UPDATE ON Items BEGIN SELECT RAISE(ABORT, 'recipes are kept'); END;"
              "CREATE TRIGGER deleteKept BEFORE DELETE ON Items BEGIN SELECT RAISE(ABORT, 'recipes are kept'); END;");
    for (const char *operation : {"add", "update", "remove"})
        QTest::addRow("a trigger refuses, %s", operation) << kept << operation << "recipes are kept";
}

void RecipeStoreTest::refusalsCarryTheDatabasesMessage()
{
    QFETCH(QString, sql);
    QFETCH(QString, operation);
    QFETCH(QString, message);
    StoreFile fixture;
    QVERIFY(fixture.open(sql));
    const QByteArray before = fileBytes(fixture.file());

    const Outcome<void> performed = perform(fixture.store, operation);
    QVERIFY(performed.failedWith(Failure::Database));
    QCOMPARE(performed.failure().reason, message);
    // The file's bytes are unchanged, so a refused operation wrote nothing.
    QCOMPARE(fileBytes(fixture.file()), before);
    QVERIFY(fixture.writable());
}

void RecipeStoreTest::fileRenamedOverTheBook_data()
{
    QTest::addColumn<QString>("operation"); // the store's first use after the rename
    QTest::addColumn<QList<QByteArray>>("alcoholic"); // "name|id" as listed after it
    // "look" only asks the store whether others changed recipes; that check must find the renamed
    // file's rows.
    QTest::newRow("the list looks for changes") << "look" << QList<QByteArray>{"Mocha|2", "Theirs|9"};
    QTest::newRow("add") << "add" << QList<QByteArray>{"Mocha|2", "Theirs|9", "Mocha Royal|10"};
    QTest::newRow("update") << "update" << QList<QByteArray>{"Mocha Royal|2", "Theirs|9"};
    QTest::newRow("remove") << "remove" << QList<QByteArray>{"Theirs|9"};
    // The import holds Theirs, already in the new file, and a new Mocha Royal with id 0, which
    // gets 10 after Theirs's 9.
    QTest::newRow("import of one it has and one new")
        << "import" << QList<QByteArray>{"Mocha|2", "Theirs|9", "Mocha Royal|10"};
    // The copy holds the same rows as the file renamed over the book, so the list stays as after
    // the rename.
    QTest::newRow("restore a copy of it") << "restore" << QList<QByteArray>{"Mocha|2", "Theirs|9"};
}

// Another program renamed a file of its own over the book, as a copy from another computer is put
// in place: from then on the store reads and changes the file that the book's name names.
void RecipeStoreTest::fileRenamedOverTheBook()
{
    QFETCH(QString, operation);
    QFETCH(QList<QByteArray>, alcoholic);
    StoreFile fixture;
    QVERIFY(fixture.open(threeRecipes()));
    const QString theirs = fixture.dir.filePath(QStringLiteral("theirs.rsd"));
    const Recipe theirRecipe{9, "Alcoholic", "Theirs", "1", "Rum", "Pour."};
    // A separate database with the same three recipes plus Theirs under id 9.
    QVERIFY(SqliteFixture::exec(theirs, threeRecipes() + insert(QStringLiteral("Items"), {theirRecipe})));
    const QString copy = fixture.dir.filePath(QStringLiteral("copy.rsd"));
    // Copied before the rename, so restore has a file with the same rows.
    QVERIFY(QFile::copy(theirs, copy));
    // POSIX rename replaces the book's path with the other file in one step; QFile::rename is not
    // used because it refuses an existing target.
    QCOMPARE(::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(fixture.file()).constData()), 0);

    if (operation == QLatin1String("look"))
        QVERIFY(fixture.store.othersChangedRecipes());
    else if (operation == QLatin1String("import"))
        QVERIFY(succeeded(fixture.store.importRecipes({theirRecipe, {0, "Alcoholic", "Mocha Royal", {}, {}, {}}})));
    else if (operation == QLatin1String("restore"))
        QVERIFY(succeeded(fixture.store.replaceWith(copy)));
    else
        QVERIFY(succeeded(perform(fixture.store, operation)));
    // The list must show the new file's rows after the operation.
    QCOMPARE(listed(fixture.store, Mocha.category), alcoholic);
    QList<QVariantList> stored;
    for (const QByteArray &row : alcoholic)
        stored << QVariantList{QString::fromUtf8(row)};
    // The file now under the book's name must hold the same rows in id order, matching the
    // expected list, which is written in id order.
    QCOMPARE(
        SqliteFixture::rows(fixture.file(),
                            QStringLiteral("SELECT name||'|'||id FROM Items WHERE category='Alcoholic' ORDER BY id")),
        stored);
}

QTEST_GUILESS_MAIN(RecipeStoreTest)
#include "tst_recipestore.moc"
