/*
 * Checks that the recipe store's searcher finds a term in a recipe's name, ingredients or
 * preparation regardless of letter case, accents and compatibility forms, while %, _, quotes and
 * backslashes are matched literally. Each test makes a fresh SQLite file in a temporary directory,
 * opens the store on it, and fills it through add or, in one test, through raw SQL written
 * beforehand. Searches go through the found helper, which turns each hit into a "name|category|id"
 * string in the order the callback delivers it. The store must be opened before ensureItemsTable
 * and add are called.
 */
#include "store/sqliterecipestore.h"
#include "support/oddrecipes.h"
#include "support/shortbusytimeout.h"
#include "support/sqlitefixture.h"

#include <QTemporaryDir>
#include <QTest>

// Finding recipes by what their name, ingredients or directions hold, letter case and accents aside.
class RecipeSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void findsByFoldedText_data();
    void findsByFoldedText();
    void reportsWhereFound();
    void readsRowsOtherProgramsWrote();

private:
    // "name|category|id" of each recipe found.
    static QStringList found(SqliteRecipeStore &store, const QString &term);
};

QStringList RecipeSearchTest::found(SqliteRecipeStore &store, const QString &term)
{
    QStringList rows;
    // The cancel flag is never set, so every search runs to completion.
    const std::atomic<bool> never{false};
    const Outcome<void> searched = store.searcher()->search(
        term,
        [&rows](QByteArrayView name, QByteArrayView category, qint64 id) {
            // The callback gets UTF-8 byte views; for example, name "Mocha", category "Alcoholic"
            // and id 7 become "Mocha|Alcoholic|7".
            rows << QString::fromUtf8(name) + QLatin1Char('|') + QString::fromUtf8(category) + QLatin1Char('|')
                    + QString::number(id);
        },
        never);
    // A failed search is appended as a "failed: " row, so any comparison against the expected rows
    // fails and prints the reason instead of looking like an empty result.
    if (!searched)
        rows << QStringLiteral("failed: ") + searched.failure().reason;
    return rows;
}

void RecipeSearchTest::findsByFoldedText_data()
{
    // Takes "name", "yield" or "ingredients"; any other string, such as "preparation", stores the
    // text in preparation.
    QTest::addColumn<QString>("field"); // where the text is stored
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");
    // True means exactly the target recipe is found, and the control recipe is not.
    QTest::addColumn<bool>("expected");

    QTest::newRow("letter case") << "name"
                                 << "Espresso"
                                 << "eSPRESSO" << true;
    QTest::newRow("accents in the text") << "name"
                                         << "Crème brûlée"
                                         << "creme brulee" << true;
    QTest::newRow("accents in the term") << "name"
                                         << "Creme"
                                         << "crème" << true;
    QTest::newRow("accented capital") << "name"
                                      << "CRÈME"
                                      << "crème" << true;
    // U+0300 is a combining grave accent placed after the e, so the stored text is decomposed
    // while the term is precomposed; both must still match.
    QTest::newRow("decomposed accent") << "name"
                                       << "Cre\u0300me"
                                       << "crème" << true;
    // Folding turns ß into "ss", so "Straßenkaffee" contains "strassen".
    QTest::newRow("sharp s") << "name"
                             << "Straßenkaffee"
                             << "STRASSEN" << true;
    QTest::newRow("capital sharp s") << "name"
                                     << "GROẞ"
                                     << "gross" << true;
    // The final sigma ς in the term must match the capital Σ in the stored text.
    QTest::newRow("final sigma") << "name"
                                 << "ΚΑΦΕΣ"
                                 << "καφες" << true;
    // The single ligature character ﬁ has to match the two letters "fi".
    QTest::newRow("ligature") << "name"
                              << "ﬁzz"
                              << "FIZZ" << true;
    QTest::newRow("full width") << "name"
                                << "Ｃａｆé"
                                << "cafe" << true;
    QTest::newRow("different letter") << "name"
                                      << "Crème"
                                      << "crime" << false;
    QTest::newRow("arabic") << "preparation"
                            << "اخلط ببطء"
                            << "ببطء" << true;
    QTest::newRow("hebrew with points") << "ingredients"
                                        << "קָפֶה שחור"
                                        << "קפה" << true;
    QTest::newRow("right-to-left override") << "name"
                                            << "\u202Eolleh"
                                            << "olleh" << true;
    QTest::newRow("emoji") << "ingredients"
                           << "Ice ☕🍹 lime"
                           << "🍹" << true;
    QTest::newRow("other emoji") << "ingredients"
                                 << "Ice ☕🍹 lime"
                                 << "🍸" << false;
    // The skin-tone modifier is compared like a letter, so the same emoji with a different tone
    // does not match.
    QTest::newRow("skin tone kept") << "name"
                                    << "👍🏽 shake"
                                    << "👍🏿" << false;
    // With case ignored, "100% Arabica" contains "0% a" literally.
    QTest::newRow("percent") << "name"
                             << "100% Arabica"
                             << "0% a" << true;
    // If % acted as a wildcard, "10%" would match "1000 Arabica"; here it must not.
    QTest::newRow("percent is no wildcard") << "name"
                                            << "1000 Arabica"
                                            << "10%" << false;
    QTest::newRow("underscore") << "name"
                                << "Cafe_Latte"
                                << "e_l" << true;
    QTest::newRow("underscore is no wildcard") << "name"
                                               << "CafeXLatte"
                                               << "e_l" << false;
    QTest::newRow("single quote") << "name"
                                  << "Barista's choice"
                                  << "a's c" << true;
    QTest::newRow("double quote") << "preparation"
                                  << "Say \"when\""
                                  << "\"when\"" << true;
    QTest::newRow("backslash") << "preparation"
                               << "a\\b"
                               << "\\" << true;
    // The term is only text to look for; if it were run as SQL it would match every row, the
    // control recipe included.
    QTest::newRow("SQL in the term") << "name"
                                     << "Espresso"
                                     << "' OR 1=1 --" << false;
    QTest::newRow("ingredients") << "ingredients"
                                 << "Oat milk"
                                 << "OAT" << true;
    QTest::newRow("directions") << "preparation"
                                << "Shake hard"
                                << "shake" << true;
    QTest::newRow("across a line break") << "preparation"
                                         << "Stir\nwell"
                                         << "stir\nwell" << true;
    // Matches only if the spaces around the term are dropped, since "Mocha" has no space after
    // "moch".
    QTest::newRow("spaces around the term") << "name"
                                            << "Mocha"
                                            << "  moch " << true;
    QTest::newRow("the yield is not searched") << "yield"
                                               << "Twelve"
                                               << "twelve" << false;
    // A term made only of spaces finds nothing, not every recipe.
    QTest::newRow("blank term") << "name"
                                << "Mocha"
                                << "   " << false;
    // A term that is just a combining accent finds nothing, even though "Crème" contains that
    // accent once decomposed.
    QTest::newRow("a mark alone") << "name"
                                  << "Crème"
                                  << "\u0300" << false;
}

void RecipeSearchTest::findsByFoldedText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, term);
    QFETCH(bool, expected);
    QTemporaryDir dir;
    SqliteRecipeStore store(ShortBusyTimeoutMs);
    QVERIFY(store.open(dir.filePath(QStringLiteral("recipes.rsd"))));
    QVERIFY(store.ensureItemsTable());
    // The name starts as "Target" and is replaced when the row's field is "name", so the expected
    // row reads recipe.name instead of a fixed string.
    Recipe recipe{0, QStringLiteral("Alcoholic"), QStringLiteral("Target"), {}, {}, {}};
    // Pointer to the Recipe member that receives the test text.
    QString Recipe::*member = field == QLatin1String("name") ? &Recipe::name
        : field == QLatin1String("yield")                    ? &Recipe::yield
        : field == QLatin1String("ingredients")              ? &Recipe::ingredients
                                                             : &Recipe::preparation;
    recipe.*member = text;
    const Outcome<qint64> id = store.add(recipe);
    // The expected row is built from the id that add returned.
    QVERIFY(id);
    // This control recipe should never be found; any search that is too broad would list it as a
    // second row.
    QVERIFY(store.add({0, QStringLiteral("Non-Alcoholic"), QStringLiteral("Plain water"), QStringLiteral("1"),
                       QStringLiteral("Water"), QStringLiteral("Pour")}));

    const QStringList expectedRows
        = expected ? QStringList{recipe.name + QStringLiteral("|Alcoholic|") + QString::number(*id)} : QStringList();
    QCOMPARE(found(store, term), expectedRows);
}

void RecipeSearchTest::reportsWhereFound()
{
    QTemporaryDir dir;
    SqliteRecipeStore store(ShortBusyTimeoutMs);
    QVERIFY(store.open(dir.filePath(QStringLiteral("recipes.rsd"))));
    QVERIFY(store.ensureItemsTable());
    const auto first = store.add({0, QStringLiteral("Non-Alcoholic"), QStringLiteral("Café crème"), {}, {}, {}});
    const auto second = store.add(
        {0, QStringLiteral("Alcoholic"), QStringLiteral("Irish coffee"), {}, QStringLiteral("Crème fraîche"), {}});
    QVERIFY(store.add({0, QStringLiteral("Alcoholic"), QStringLiteral("Mojito"), {}, QStringLiteral("Mint"), {}}));
    QVERIFY(first && second);
    // "CREME" finds the first recipe by its name and the second by its ingredients, with accents
    // and case ignored, and leaves out Mojito; the two hits must arrive in this order.
    QCOMPARE(found(store, QStringLiteral("CREME")),
             QStringList({QStringLiteral("Café crème|Non-Alcoholic|%1").arg(*first),
                          QStringLiteral("Irish coffee|Alcoholic|%1").arg(*second)}));
}

void RecipeSearchTest::readsRowsOtherProgramsWrote()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("recipes.rsd"));
    // The file is created with raw SQL before the store opens it, and ensureItemsTable is not
    // called, so the store has to search rows it did not write itself.
    QVERIFY(SqliteFixture::exec(file, OddRecipes::sql()));
    SqliteRecipeStore store(ShortBusyTimeoutMs);
    QVERIFY(store.open(file));
    // NULLs, numbers and blobs are searched as the program reads them, a megabyte text to its end.
    QCOMPARE(found(store, QStringLiteral("CAFE")), QStringList{QStringLiteral("☕🍹 Café \u202Eolleh|Alcoholic|5")});
    // This term is not found in any row as the store reads them.
    QCOMPARE(found(store, QStringLiteral("☕uu☕")), QStringList());
    QCOMPARE(found(store, QStringLiteral("U☕Ü")), QStringList{QStringLiteral("Big|Non-Alcoholic|4")});
    // "-7" finds the row whose name reads back as "42".
    QCOMPARE(found(store, QStringLiteral("-7")), QStringList{QStringLiteral("42|Non-Alcoholic|2")});
    QCOMPARE(found(store, QStringLiteral("lattE")), QStringList{QStringLiteral("Latte|Alcoholic|3")});
    // The replacement character U+FFFD can be searched like any other character, and only the
    // Latte row contains it as read.
    QCOMPARE(found(store, QStringLiteral("\uFFFD")), QStringList{QStringLiteral("Latte|Alcoholic|3")});
    QCOMPARE(found(store, QStringLiteral("categor")).size(), 1); // "no category", its category NULL
}

QTEST_GUILESS_MAIN(RecipeSearchTest)
#include "tst_recipesearch.moc"
