/*
 * Checks how a recipe becomes a text file: recipeText gives the exact bytes, and saveRecipeText
 * writes them over any existing file. init makes a fresh temporary folder for every test function
 * and data row. snapshot records every entry below that folder with its bytes, so the comparisons
 * also catch files left beside the target. LockedFolder and FileSizeLimit are held in
 * std::optional and released before the folder is compared, and a row is skipped when the folder
 * cannot be locked.
 */
#include "store/recipe.h"
#include "store/recipetext.h"
#include "support/filebytes.h"
#include "support/filesizelimit.h"
#include "support/lockedfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <optional>

// Lets Recipe travel through addColumn and QFETCH.
Q_DECLARE_METATYPE(Recipe)

// A recipe as a text file: the bytes written, and what is left when writing fails.
class RecipeTextTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void savedBytes_data();
    void savedBytes();
    void saveReplacesTheWholeFile_data();
    void saveReplacesTheWholeFile();
    void failedSaveLeavesTheFolderAsItWas_data();
    void failedSaveLeavesTheFolderAsItWas();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Replaced by init before each function and data row; the previous QTemporaryDir is removed
    // together with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// A file already saved in this format, which the saves below replace.
const QByteArray EspressoText("Espresso\n\nyield: 1\n\nIngredients:\nCoffee\n\nPreparation: \nBrew");

// Every entry below the folder with its bytes; folders map to "<dir>".
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    // Hidden entries are included so that a dot-named file left by a save still shows up; keys are
    // full paths.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        entries.insert(entry, it.fileInfo().isDir() ? QByteArray("<dir>") : fileBytes(entry));
    }
    return entries;
}

} // namespace

void RecipeTextTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// Traced format: the name, a blank line, yield: and the yield, a blank line, Ingredients: and the
// ingredients, a blank line, Preparation: with a trailing space, then the preparation with no
// newline added. The category is never written. Empty fields give 2+7+2+12+3+13+1 = 40 bytes.
void RecipeTextTest::savedBytes_data()
{
    QTest::addColumn<Recipe>("recipe");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Latte: nine lines, none after Steam")
        << Recipe{1, "Non-Alcoholic", "Latte", "2", "Milk", "Steam"}
        << QByteArray("Latte\n\nyield: 2\n\nIngredients:\nMilk\n\nPreparation: \nSteam");
    QTest::newRow("empty fields: 40 bytes")
        << Recipe{} << QByteArray("\n\nyield: \n\nIngredients:\n\n\nPreparation: \n");
    QTest::newRow("fields of several lines")
        << Recipe{2,
                  "Alcoholic",
                  "Irish Coffee",
                  "1",
                  "Coffee\nWhiskey\nCream",
                  "Warm the glass.\n\nFloat the cream.\n"}
        << QByteArray("Irish Coffee\n\nyield: 1\n\nIngredients:\nCoffee\nWhiskey\nCream\n\n"
                      "Preparation: \nWarm the glass.\n\nFloat the cream.\n");
    // é and è take two bytes each and the no-break space takes C2 A0, while CR LF or CR inside a
    // field is kept as it is.
    QTest::newRow("UTF-8 without byte-order mark, other line ends as they are")
        << Recipe{3,
                  "Non-Alcoholic",
                  QStringLiteral("Café crème"),
                  QStringLiteral("2\u00a0cups"),
                  QStringLiteral("Milk\r\nSugar"),
                  QStringLiteral("Stir\rServe")}
        << QByteArray("Caf\xc3\xa9 cr\xc3\xa8me\n\nyield: 2\xc2\xa0"
                      "cups\n\nIngredients:\nMilk\r\nSugar\n\n"
                      "Preparation: \nStir\rServe");
}

void RecipeTextTest::savedBytes()
{
    QFETCH(Recipe, recipe);
    QFETCH(QByteArray, bytes);
    QVERIFY(saveRecipeText(path(QStringLiteral("recipe.txt")), recipeText(recipe)));
    QCOMPARE(fileBytes(path(QStringLiteral("recipe.txt"))), bytes);
}

void RecipeTextTest::saveReplacesTheWholeFile_data()
{
    QTest::addColumn<bool>("lockFolder");
    QTest::newRow("in a folder the user may write") << false;
    // Replacing the file whole would need a new file beside it: the file is written in place.
    QTest::newRow("in a folder the user may not write") << true;
}

// The file starts 5000 bytes longer than the new text, so any bytes left past the new end would
// show in the snapshot, which must hold that one file only.
void RecipeTextTest::saveReplacesTheWholeFile()
{
    QFETCH(bool, lockFolder);
    const QString file = path(QStringLiteral("Untitled.txt"));
    QVERIFY(writeFileBytes(file, EspressoText + QByteArray(5000, 'x')));
    const QByteArray latte("Latte\n\nyield: 2\n\nIngredients:\nMilk\n\nPreparation: \nSteam");

    std::optional<LockedFolder> locked;
    if (lockFolder && !locked.emplace(m_dir->path()).locked())
        QSKIP("This user may create files in any folder.");
    for (int save = 0; save < 2; ++save) // the second time over a file as short as its text
        QVERIFY(saveRecipeText(file, QString::fromUtf8(latte)));
    // Released before the folder is read and later removed.
    locked.reset();

    QCOMPARE(snapshot(m_dir->path()), (QMap<QString, QByteArray>{{file, latte}}));
}

// Every row must make saveRecipeText fail, and the check is that nothing below the folder changed:
// neither Untitled.txt's bytes nor any new entry.
void RecipeTextTest::failedSaveLeavesTheFolderAsItWas_data()
{
    QTest::addColumn<QString>("answer"); // the chosen file below the folder
    QTest::addColumn<bool>("limitFileSize"); // to 1,000 bytes
    QTest::addColumn<bool>("lockFolder");
    QTest::addColumn<int>("length"); // of the text
    QTest::newRow("a folder has the chosen name") << QStringLiteral("folder") << false << false << 5000;
    QTest::newRow("the chosen folder is a file")
        << QStringLiteral("Untitled.txt/Untitled.txt") << false << false << 5000;
    // The file is replaced whole or not at all, whether the last bytes wait in Qt's buffer or not.
    QTest::newRow("writing stops halfway, small text") << QStringLiteral("Untitled.txt") << true << false << 5000;
    QTest::newRow("writing stops halfway, large text") << QStringLiteral("Untitled.txt") << true << false << 20000;
    QTest::newRow("writing stops halfway, new file") << QStringLiteral("New.txt") << true << false << 5000;
    QTest::newRow("new file in a folder the user may not write") << QStringLiteral("New.txt") << false << true << 5000;
}

void RecipeTextTest::failedSaveLeavesTheFolderAsItWas()
{
    QFETCH(QString, answer);
    QFETCH(bool, limitFileSize);
    QFETCH(bool, lockFolder);
    QFETCH(int, length);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeFileBytes(path(QStringLiteral("Untitled.txt")), EspressoText));
    // Latte, a blank line and then length more characters, so 5007 or 20007 bytes, well past the
    // 1,000 byte limit.
    const QString text = QStringLiteral("Latte\n\n") + QString(length, QLatin1Char('s'));
    const auto before = snapshot(m_dir->path());

    {
        // Scoped so that the lock and the limit end before the snapshot is taken.
        std::optional<LockedFolder> locked;
        if (lockFolder && !locked.emplace(m_dir->path()).locked())
            QSKIP("This user may create files in any folder.");
        std::optional<FileSizeLimit> limit;
        if (limitFileSize)
            limit.emplace(1000);
        QVERIFY(!saveRecipeText(path(answer), text));
    }
    QCOMPARE(snapshot(m_dir->path()), before);
}

QTEST_GUILESS_MAIN(RecipeTextTest)
#include "tst_recipetext.moc"
