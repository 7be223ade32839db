/*
 * Checks that recipe files are read strictly, written byte for byte as an indented JSON document
 * would be, and imported into an SQLite store only where recipes are not already there. init opens
 * a new store with its Items table in a fresh temporary folder before every test, and cleanup
 * closes the store before removing the folder. Refused inputs are matched against part of the
 * expected error. Written output goes through RecipeFile::Writer and is compared with
 * QJsonDocument's output for the same recipes. Import tests count imported and present recipes,
 * and check that a failure partway through keeps nothing.
 */
#include "store/recipefile.h"
#include "store/sqliterecipestore.h"
#include "support/outcomes.h"
#include "support/shortbusytimeout.h"
#include "support/sqlitefixture.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// The recipe file, and importing its recipes into a store.
class RecipeFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void carriesEveryText();
    void writesTheFileAsEver_data();
    void writesTheFileAsEver();
    void writesStoredValuesAsEver_data();
    void writesStoredValuesAsEver();
    void importsOnlyWhatIsMissing();
    void importsAllOrNothing();

private:
    // Wraps an already comma-joined list of recipe objects in the top-level object. The default
    // head is a valid format and version, so a test passes another head to spoil only that part
    // while the recipes stay good.
    static QByteArray fileWith(const QByteArray &recipes,
                               const QByteArray &head = R"("format": "brewlio-recipes", "version": 1)")
    {
        return "{" + head + R"(, "recipes": [)" + recipes + "]}";
    }
    // Reads the names straight from the file by its path rather than through the store, ordered by
    // id, so each check sees the rows as the table holds them.
    QStringList storedNames() const;

    // Both are made anew by init for each test. The store's file lies inside the folder, so
    // cleanup resets the store first.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SqliteRecipeStore> m_store;
};

namespace {

// A complete, valid recipe object with all five string fields, so files built from copies of it go
// wrong only where a test makes them.
const QByteArray Espresso
    = R"({"category": "Non-Alcoholic", "name": "Espresso", "yield": "1", "ingredients": "Beans", "preparation": "Pull"})";

// Fixed ingredients and preparation, so two results differ only in category, name or yield, the
// fields the import test varies.
Recipe recipe(const char *category, const char *name, const char *yield = "1")
{
    return {0,
            QString::fromUtf8(category),
            QString::fromUtf8(name),
            QString::fromUtf8(yield),
            QStringLiteral("Beans"),
            QStringLiteral("Pull")};
}

} // namespace

void RecipeFileTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<SqliteRecipeStore>(ShortBusyTimeoutMs);
    // The store's file sits in this test's own folder, so no test sees the recipes of another.
    QVERIFY(m_store->open(m_dir->filePath(QStringLiteral("recipes.rsd"))));
    QVERIFY(m_store->ensureItemsTable());
}

void RecipeFileTest::cleanup()
{
    // The store goes first, because removing the folder deletes the file the store still has open.
    m_store.reset();
    m_dir.reset();
}

QStringList RecipeFileTest::storedNames() const
{
    QStringList names;
    for (const QVariantList &row : SqliteFixture::rows(m_dir->filePath(QStringLiteral("recipes.rsd")),
                                                       QStringLiteral("SELECT name FROM Items ORDER BY id")))
        names << row.value(0).toString();
    return names;
}

void RecipeFileTest::refusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // Two recipes, so a cut can fall inside the list as well as inside one recipe. indexOf finds
    // the first "Pull", so the cut row ends in the middle of the first recipe's preparation text.
    const QByteArray good = fileWith(Espresso + "," + Espresso);
    // An empty input counts as cut short, not as something other than JSON.
    QTest::newRow("empty") << QByteArray() << "truncated";
    QTest::newRow("not JSON") << QByteArray("Espresso: 1 shot") << "not JSON";
    // A whole, valid document followed by one more byte is refused as not JSON, so nothing may
    // follow the closing brace.
    QTest::newRow("JSON with rubbish after it") << good + "x"
                                                << "not JSON";
    QTest::newRow("cut in a recipe") << good.left(good.indexOf("Pull")) << "truncated";
    // chopped(2) removes the closing bracket and brace. In the next row only the brace goes and
    // newlines follow, and that must still read as cut short rather than as not JSON.
    QTest::newRow("cut before the end") << good.chopped(2) << "truncated";
    QTest::newRow("cut after spaces") << good.chopped(1) + "\n\n"
                                      << "truncated";
    // Saved as "Unicode" by an editor: JSON still, in an encoding recipe files are not written in.
    const auto encoded = [&good](QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Stateless);
        return QByteArray(encoder.encode(QString::fromUtf8(good)));
    };
    const QString notUtf8 = QStringLiteral("The file is in UTF-16 or UTF-32; recipe files are in UTF-8.");
    QTest::newRow("UTF-16 with its mark") << encoded(QStringConverter::Utf16LE, true) << notUtf8;
    QTest::newRow("UTF-16 big-endian without a mark") << encoded(QStringConverter::Utf16BE, false) << notUtf8;
    QTest::newRow("UTF-32 without a mark") << encoded(QStringConverter::Utf32LE, false) << notUtf8;
    // Valid JSON but not an object, so it fails at the format check.
    QTest::newRow("a list") << QByteArray("[]") << "\"format\" is not \"brewlio-recipes\"";
    QTest::newRow("no format") << fileWith(Espresso, R"("version": 1)") << "\"format\" is not \"brewlio-recipes\"";
    QTest::newRow("other format") << fileWith(Espresso, R"("format": "recipes", "version": 1)")
                                  << "\"format\" is not \"brewlio-recipes\"";
    QTest::newRow("next version") << fileWith(Espresso, R"("format": "brewlio-recipes", "version": 2)")
                                  << "version 2; this Brewlio reads version 1";
    // The version must be a JSON number: the text "1" is refused although it spells the supported
    // version.
    QTest::newRow("version as text") << fileWith(Espresso, R"("format": "brewlio-recipes", "version": "1")")
                                     << "\"version\" is not a number";
    QTest::newRow("no version") << fileWith(Espresso, R"("format": "brewlio-recipes")")
                                << "\"version\" is not a number";
    QTest::newRow("no recipes") << QByteArray(R"({"format": "brewlio-recipes", "version": 1})")
                                << "no list \"recipes\"";
    QTest::newRow("recipes not a list") << QByteArray(R"({"format": "brewlio-recipes", "version": 1, "recipes": {}})")
                                        << "no list \"recipes\"";
    // Recipes are counted from 1, so the string after Espresso is recipe 2.
    QTest::newRow("recipe not an object") << fileWith(Espresso + ", \"Latte\"") << "Recipe 2 is not an object.";
    QTest::newRow("field missing") << fileWith(Espresso + R"(, {"category": "Alcoholic", "yield": "1",
                                                           "ingredients": "", "preparation": ""})")
                                   << "Recipe 2: the field \"name\" is missing.";
    // The bad recipe comes third, after two good ones, so the count in the message is 3.
    QTest::newRow("number") << fileWith(Espresso + "," + Espresso + R"(, {"category": "Alcoholic", "name": "Rum",
                                                    "yield": 2, "ingredients": "", "preparation": ""})")
                            << "Recipe 3: the field \"yield\" is not a string.";
    QTest::newRow("null") << fileWith(R"({"category": "Alcoholic", "name": "Rum", "yield": "2",
                                          "ingredients": null, "preparation": ""})")
                          << "Recipe 1: the field \"ingredients\" is not a string.";
    QTest::newRow("list") << fileWith(R"({"category": ["Alcoholic"], "name": "Rum", "yield": "2",
                                          "ingredients": "", "preparation": ""})")
                          << "Recipe 1: the field \"category\" is not a string.";
    // JSON escapes can name half of a UTF-16 pair, which is no character at all.
    const auto withName = [](const QByteArray &name) {
        return fileWith(Espresso + R"(, {"category": "Alcoholic", "name": ")" + name
                        + R"(", "yield": "1", "ingredients": "", "preparation": ""})");
    };
    const QString halfPair = QStringLiteral("Recipe 2: the field \"name\" holds half of a surrogate pair");
    QTest::newRow("lone high surrogate") << withName(R"(Odd \ud800 one)") << halfPair;
    QTest::newRow("lone low surrogate") << withName(R"(Odd \udc00 one)") << halfPair;
    QTest::newRow("high surrogate before a letter") << withName(R"(Odd \uD83D\u0041 one)") << halfPair;
    QTest::newRow("high surrogate at the end") << withName(R"(Odd \ud83d)") << halfPair;
    // A low surrogate first and a high one after it form no pair, though both halves are present.
    QTest::newRow("pair the wrong way round") << withName(R"(Odd \ude00\ud83d one)") << halfPair;
}

void RecipeFileTest::refusesBadFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const RecipeFile::Reading reading = RecipeFile::read(bytes);
    QVERIFY(!reading.ok());
    // The expected text need only occur somewhere in the error. When it does not, the actual error
    // is printed.
    QVERIFY2(reading.error.contains(error), qPrintable(reading.error));
    // A refused file gives no recipes at all, not even those before the bad one.
    QVERIFY(reading.recipes.isEmpty());
}

namespace {

// The file as the whole document would be written in one piece.
QByteArray wholeDocument(const QList<Recipe> &recipes)
{
    // QJsonObject keeps its keys sorted, so this reference lists them alphabetically. The
    // streaming writer must produce that key order and QJsonDocument's indentation exactly.
    QJsonArray list;
    for (const Recipe &recipe : recipes)
        list.append(QJsonObject{{QStringLiteral("category"), recipe.category},
                                {QStringLiteral("name"), recipe.name},
                                {QStringLiteral("yield"), recipe.yield},
                                {QStringLiteral("ingredients"), recipe.ingredients},
                                {QStringLiteral("preparation"), recipe.preparation}});
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("brewlio-recipes")},
                                     {QStringLiteral("version"), 1},
                                     {QStringLiteral("recipes"), list}})
        .toJson(QJsonDocument::Indented);
}

// Streams the recipes through RecipeFile::Writer as UTF-8 fields into an in-memory buffer, one add
// per recipe, then calls finish.
QByteArray written(const QList<Recipe> &recipes)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    RecipeFile::Writer writer(out);
    for (const Recipe &recipe : recipes) {
        QByteArray utf8[RecipeFieldCount];
        RecipeBytes bytes;
        // RecipeFields gives the Recipe member for each field index, so this fills the fields in
        // that order. The UTF-8 arrays stay alive in utf8 until add has run.
        for (int field = 0; field < RecipeFieldCount; ++field)
            bytes.fields[field] = utf8[field] = (recipe.*RecipeFields[field]).toUtf8();
        writer.add(bytes);
    }
    // A failed finish becomes a text that no JSON document equals, so the comparison reports it
    // instead of passing on partial output.
    return writer.finish() ? out.data() : QByteArray("not finished");
}

// The first recipe holds JSON-special characters, an Arabic digit and ingredients of 4,000,000
// UTF-16 units (two characters repeated 2,000,000 times). Its preparation has CR LF, a line
// separator, a character beyond the Basic Multilingual Plane, a tab and control characters. The
// second recipe holds empty fields, a NUL character, the replacement character and an escape.
const QList<Recipe> OddTexts{
    {0, QStringLiteral("Non-Alcoholic"), QStringLiteral("Café \"crème\" \\ 100%_"), QStringLiteral("٢"),
     QStringLiteral("ü☕").repeated(2000000), QStringLiteral("اخلط\r\nببطء\u2028🍹\t\u0001\u007f/")},
    {0, QStringLiteral("alcoholic"), QString(), QString(), QString(QChar(0)), QStringLiteral("\uFFFD\u001b")},
};

} // namespace

void RecipeFileTest::writesTheFileAsEver_data()
{
    QTest::addColumn<QList<Recipe>>("recipes");
    // An empty list must still give the whole document, with an empty recipes array.
    QTest::newRow("none") << QList<Recipe>();
    QTest::newRow("one") << QList<Recipe>{recipe("Alcoholic", "Irish Coffee", "2")};
    QTest::newRow("odd texts") << OddTexts;
}

void RecipeFileTest::writesTheFileAsEver()
{
    QFETCH(QList<Recipe>, recipes);
    // Equal bytes are required, not just equal content.
    QCOMPARE(written(recipes), wholeDocument(recipes));
}

void RecipeFileTest::writesStoredValuesAsEver_data()
{
    // SQL of a value as another program may have stored it.
    QTest::addColumn<QString>("value");
    // Each value is an SQL expression put into all five columns of one row. The rows cover text
    // that SQLite holds but that is not valid UTF-8, as well as blobs, NULL and numbers, as the
    // row names say.
    QTest::newRow("control characters") << "char(1,8,9,10,12,13,27,31,127)";
    QTest::newRow("quotes, backslashes, slash") << R"('"\\/"\')";
    QTest::newRow("line and paragraph separators") << "char(8232,8233)";
    QTest::newRow("4-byte character") << "'🍹'";
    QTest::newRow("noncharacters") << "char(64976,65534,65535,1114111)";
    QTest::newRow("byte order mark first") << "CAST(x'efbbbf41' AS TEXT)";
    QTest::newRow("byte order marks inside") << "CAST(x'41efbbbfefbbbf' AS TEXT)";
    QTest::newRow("NUL inside text") << "CAST(x'410042' AS TEXT)";
    QTest::newRow("lone high surrogate") << "char(55296)";
    QTest::newRow("lone low surrogate") << "CAST(x'41edb080' AS TEXT)";
    QTest::newRow("pair encoded as two surrogates") << "CAST(x'eda0bdedb8b9' AS TEXT)";
    QTest::newRow("latin-1 byte") << "CAST(x'4d696c6be9' AS TEXT)";
    QTest::newRow("sequence cut short") << "CAST(x'41e298' AS TEXT)";
    QTest::newRow("continuation byte alone") << "CAST(x'80412222' AS TEXT)";
    QTest::newRow("overlong forms") << "CAST(x'c0afe080af' AS TEXT)";
    QTest::newRow("beyond U+10FFFF") << "CAST(x'f4908080f5ff' AS TEXT)";
    QTest::newRow("blob") << "x'00ff22415c'";
    QTest::newRow("blob of UTF-8") << "x'c3a9'";
    QTest::newRow("NULL") << "NULL";
    // The smallest 64-bit integer.
    QTest::newRow("integer") << "-9223372036854775808";
    QTest::newRow("real") << "-2.5e-300";
    // zeroblob(500000) gives 500,000 zero bytes and hex turns them into 1,000,000 zeros. Each "00"
    // pair then becomes three characters, for 1,500,000 characters with a quote and a backslash
    // all through them.
    QTest::newRow("very long text") << R"(replace(hex(zeroblob(500000)), '00', 'ü"\'))";
    // The recursive query counts n from 1 to 1114111 and joins char(n) for each, so one text holds
    // every code point from 1 upward, surrogates included.
    QTest::newRow("every code point, surrogates too")
        << "(WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<1114111)"
           " SELECT group_concat(char(n),'') FROM c)";
}

// Exported as the stored values were always written: read into texts and given to the JSON writer.
void RecipeFileTest::writesStoredValuesAsEver()
{
    QFETCH(QString, value);
    // One ordinary row and one row with the odd value in every column. The single arg fills all
    // five %1.
    QVERIFY(SqliteFixture::exec(m_dir->filePath(QStringLiteral("recipes.rsd")),
                                QStringLiteral("INSERT INTO Items(category,name,yield,ingredients,preparation) VALUES"
                                               "('Alcoholic','Rum','1','Rum','Pour'),(%1,%1,%1,%1,%1)")
                                    .arg(value)));
    // The expected output comes from the text path: listAll reads each row into QStrings, and
    // wholeDocument writes those.
    QList<Recipe> texts;
    QVERIFY(m_store->listAll([&texts](const Recipe &recipe) { texts << recipe; }));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    RecipeFile::Writer writer(out);
    // The path under test hands the stored bytes to the writer without making texts. For every
    // value above, it must give the same file as the text path.
    QVERIFY(m_store->listAllBytes([&writer](const RecipeBytes &recipe) { writer.add(recipe); }));
    QVERIFY(writer.finish());
    QCOMPARE(out.data(), wholeDocument(texts));
}

void RecipeFileTest::carriesEveryText()
{
    const QList<Recipe> &recipes = OddTexts;
    // A written file read back must keep every field of OddTexts, compared one recipe at a time
    // with sameFields.
    const RecipeFile::Reading reading = RecipeFile::read(written(recipes));
    QVERIFY2(reading.ok(), qPrintable(reading.error));
    QCOMPARE(reading.recipes.size(), recipes.size());
    for (int i = 0; i < recipes.size(); ++i)
        QVERIFY(reading.recipes[i].sameFields(recipes[i]));
    // And into the store and out of it again, unchanged.
    QVERIFY(m_store->importRecipes(reading.recipes));
    // Imported and listed back, the recipes must match again, so neither the store nor SQLite
    // changes the texts.
    QList<Recipe> stored;
    QVERIFY(m_store->listAll([&stored](const Recipe &recipe) { stored << recipe; }));
    QCOMPARE(stored.size(), recipes.size());
    for (int i = 0; i < recipes.size(); ++i)
        QVERIFY(stored[i].sameFields(recipes[i]));

    // A file's ids are not read, whatever they claim.
    const QByteArray withId = fileWith(R"({"id": 7, "category": "Alcoholic", "name": "Rum", "yield": "2",
                                          "ingredients": "", "preparation": ""})");
    // The read recipe has id 0, although the file says 7.
    QCOMPARE(RecipeFile::read(withId).recipes.value(0).id, qint64(0));
}

void RecipeFileTest::importsOnlyWhatIsMissing()
{
    // Before the import the store holds Espresso, an Irish coffee with yield 1, and a row at id 99
    // written directly with a NULL yield.
    QVERIFY(m_store->add(recipe("Non-Alcoholic", "Espresso")));
    QVERIFY(m_store->add(recipe("Alcoholic", "Irish coffee")));
    QVERIFY(SqliteFixture::exec(m_dir->filePath(QStringLiteral("recipes.rsd")),
                                QStringLiteral("INSERT INTO Items(id,category,name,yield,ingredients,preparation)"
                                               " VALUES(99,'Alcoholic','Stored with NULLs',NULL,'Beans','Pull')")));
    const QList<Recipe> file{
        recipe("Non-Alcoholic", "Espresso"), // present
        recipe("Alcoholic", "Irish coffee", "2"), // differs in the yield only
        recipe("Non-Alcoholic", "Irish coffee"), // differs in the category only
        recipe("Alcoholic", "Stored with NULLs", ""), // NULL reads as empty text
        recipe("Alcoholic", "Mojito"),
        recipe("Alcoholic", "Mojito"), // twice in the file
    };
    // Traced through: Espresso matches. The Irish coffee with yield 2 and the non-alcoholic Irish
    // coffee each differ in one field and go in. Stored with NULLs matches, because its empty
    // yield equals the stored NULL. The first Mojito goes in and the second finds it present. That
    // gives 3 imported and 3 present.
    const auto count = m_store->importRecipes(file);
    QVERIFY(succeeded(count));
    QCOMPARE(count->imported, 3);
    QCOMPARE(count->present, 3);
    // The three new rows follow id 99, in the file's order.
    QCOMPARE(storedNames(),
             QStringList({"Espresso", "Irish coffee", "Stored with NULLs", "Irish coffee", "Irish coffee", "Mojito"}));

    // Importing the same file again finds all six present and adds nothing.
    const auto again = m_store->importRecipes(file);
    QVERIFY(again);
    QCOMPARE(again->imported, 0);
    QCOMPARE(again->present, 6);
}

void RecipeFileTest::importsAllOrNothing()
{
    QVERIFY(m_store->add(recipe("Non-Alcoholic", "Espresso")));
    // The second recipe fails after the first went in: the first must not stay.
    QVERIFY(SqliteFixture::exec(m_dir->filePath(QStringLiteral("recipes.rsd")),
                                QStringLiteral("CREATE TRIGGER NoRum BEFORE INSERT ON Items WHEN NEW.name='Rum'"
                                               " BEGIN SELECT RAISE(ABORT, 'no rum here'); END")));
    // Mojito is inserted before Rum, so the trigger's abort on Rum must take Mojito back out too.
    const Outcome<RecipeStore::ImportCount> imported
        = m_store->importRecipes({recipe("Alcoholic", "Mojito"), recipe("Alcoholic", "Rum")});
    QVERIFY(!imported);
    // The failure carries the trigger's own message.
    QCOMPARE(imported.failure().reason, QStringLiteral("no rum here"));
    QCOMPARE(storedNames(), QStringList{"Espresso"});
}

QTEST_GUILESS_MAIN(RecipeFileTest)
#include "tst_recipefile.moc"
