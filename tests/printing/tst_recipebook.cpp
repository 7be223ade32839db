/*
 * Tests that printRecipeBook writes a PDF whose first page lists each category with its recipes
 * and their page numbers, and in which each recipe starts on a page of its own. It also tests the
 * order in which SqliteRecipeStore::listAll hands recipes out. printedPages prints the book to a
 * PDF in the shared temporary folder, runs pdftotext on it and splits the output at form feeds
 * into one string per page. The tests then match those strings, mostly with regular expressions.
 * initTestCase skips everything when pdftotext cannot be found.
 */
#include "printing/recipeprinting.h"
#include "store/sqliterecipestore.h"
#include "support/shortbusytimeout.h"
#include "support/sqlitefixture.h"

#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The recipe book as a PDF, read back with pdftotext.
class RecipeBookTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsEachRecipeOnItsPage();
    void listsLongContentsWithTheirPages();
    void listsBookOrder();

private:
    // The text of each page of the book printed from these recipes.
    QStringList printedPages(const QList<Recipe> &recipes);

    // Shared by all tests: each printedPages call overwrites book.pdf here, and listsBookOrder
    // writes recipes.rsd here.
    QTemporaryDir m_dir;
};

namespace {

// Every recipe gets id 0, yield "2" and ingredients "Beans", so only category, name and directions
// vary between tests.
Recipe recipe(const QString &category, const QString &name, const QString &preparation = QStringLiteral("Stir."))
{
    return {0, category, name, QStringLiteral("2"), QStringLiteral("Beans"), preparation};
}

} // namespace

void RecipeBookTest::initTestCase()
{
    // A skip in initTestCase skips the whole class, listsBookOrder included, even though that test
    // does not need pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is missing");
}

QStringList RecipeBookTest::printedPages(const QList<Recipe> &recipes)
{
    const QString pdf = m_dir.filePath(QStringLiteral("book.pdf"));
    {
        // The writer lives in its own block so that it is destroyed, and its file finished, before
        // pdftotext reads the file.
        QPdfWriter writer(pdf);
        // A failed print yields a single page, "not printed", so the page-count checks fail and
        // show that text.
        if (!printRecipeBook(writer, recipes))
            return {QStringLiteral("not printed")};
    }
    QProcess pdftotext;
    // UTF-8 output matches the fromUtf8 below, so names such as "Café crème" read back intact; "-"
    // sends the text to standard output.
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000))
        return {QStringLiteral("pdftotext did not finish")};
    // pdftotext ends every page with a form feed, so the split yields one piece more than there
    // are pages: 6 pages give 7 pieces, and the last is dropped.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    pages.removeLast(); // after the last page's form feed
    return pages;
}

void RecipeBookTest::startsEachRecipeOnItsPage()
{
    // Seventy lines of "Step." do not fit on one page, so Irish coffee fills pages 4 and 5 and
    // Mojito starts on page 6.
    const QString longDirections = QStringLiteral("Step.\n").repeated(70);
    const QStringList pages
        = printedPages({recipe(QStringLiteral("Non-Alcoholic"), QStringLiteral("Café crème")),
                        recipe(QStringLiteral("Non-Alcoholic"), QStringLiteral("Espresso")),
                        recipe(QStringLiteral("Alcoholic"), QStringLiteral("Irish coffee"), longDirections),
                        recipe(QStringLiteral("Alcoholic"), QStringLiteral("Mojito"))});
    QCOMPARE(pages.size(), 6); // the contents, then two of one page, one of two, one of one
    const QString &contents = pages[0];
    QVERIFY2(contents.startsWith(QStringLiteral("Contents")), qPrintable(contents));
    // Each entry is a regular expression in which "\.+" matches the dot leaders; joined by "\s+",
    // the entries must appear in this order with only white space between them.
    const QStringList expected{QStringLiteral("Non-Alcoholic"),       QStringLiteral("Café crème \\.+ 2"),
                               QStringLiteral("Espresso \\.+ 3"),     QStringLiteral("Alcoholic"),
                               QStringLiteral("Irish coffee \\.+ 4"), QStringLiteral("Mojito \\.+ 6")};
    QVERIFY2(contents.contains(QRegularExpression(expected.join(QStringLiteral("\\s+")))), qPrintable(contents));
    // pdftotext leaves out empty lines.
    QVERIFY(pages[1].startsWith(QStringLiteral("Café crème\nyield: 2\nIngredients:\nBeans\nPreparation:\nStir.")));
    QVERIFY(pages[2].startsWith(QStringLiteral("Espresso\n")));
    QVERIFY(pages[3].startsWith(QStringLiteral("Irish coffee\n")));
    // The continued page starts with the overflowing directions, not with the recipe's name again.
    QVERIFY(pages[4].startsWith(QStringLiteral("Step.\n")));
    QVERIFY(pages[5].startsWith(QStringLiteral("Mojito\n")));
}

void RecipeBookTest::listsLongContentsWithTheirPages()
{
    QList<Recipe> recipes;
    // The number is zero-padded to three digits, so recipe 7 is named "Recipe 007".
    for (int i = 1; i <= 80; ++i)
        recipes << recipe(QStringLiteral("Alcoholic"), QStringLiteral("Recipe %1").arg(i, 3, 10, QLatin1Char('0')));
    const QStringList pages = printedPages(recipes);
    // 80 recipe pages plus two contents pages make 82, so the first recipe is on page 3 and the
    // last on page 82.
    QCOMPARE(pages.size(), 82); // two pages of contents
    // The "\b" stops "3" from also matching the start of a longer number such as 30.
    QVERIFY2(pages[0].contains(QRegularExpression(QStringLiteral("Recipe 001 \\.+ 3\\b"))), qPrintable(pages[0]));
    QVERIFY2(pages[1].contains(QRegularExpression(QStringLiteral("Recipe 080 \\.+ 82\\b"))), qPrintable(pages[1]));
    QVERIFY(pages[2].startsWith(QStringLiteral("Recipe 001\n")));
    QVERIFY(pages[81].startsWith(QStringLiteral("Recipe 080\n")));
}

void RecipeBookTest::listsBookOrder()
{
    const QString file = m_dir.filePath(QStringLiteral("recipes.rsd"));
    // The table is made with the store's own CREATE statement; the rows fill only id, category and
    // name.
    QVERIFY(SqliteFixture::exec(
        file,
        QLatin1String(SqliteRecipeStore::CreateItemsTable)
            + QStringLiteral(
                ";"
                "INSERT INTO Items(id,category,name) VALUES (1,'Alcoholic','mojito'), (2,'Other','Tea'),"
                " (3,'Non-Alcoholic','Latte'), (4,'Alcoholic','Irish coffee'), (5,'Non-Alcoholic','espresso'),"
                " (6,NULL,'Water'), (7,'Alcoholic','Mojito')")));
    SqliteRecipeStore store(ShortBusyTimeoutMs);
    QVERIFY(store.open(file));
    QStringList listed;
    QVERIFY(store.listAll([&listed](const Recipe &recipe) {
        // Each recipe becomes "category/name/id"; the NULL category reads back as empty, giving
        // "/Water/6".
        listed << recipe.category + QLatin1Char('/') + recipe.name + QLatin1Char('/') + QString::number(recipe.id);
    }));
    // Expected: Non-Alcoholic, then Alcoholic, then the empty category, then Other. Within a
    // category, names sort regardless of letter case ("espresso" before "Latte"), and "Mojito" (id
    // 7) comes before "mojito" (id 1).
    QCOMPARE(listed,
             QStringList({"Non-Alcoholic/espresso/5", "Non-Alcoholic/Latte/3", "Alcoholic/Irish coffee/4",
                          "Alcoholic/Mojito/7", "Alcoholic/mojito/1", "/Water/6", "Other/Tea/2"}));
}

QTEST_MAIN(RecipeBookTest)
#include "tst_recipebook.moc"
