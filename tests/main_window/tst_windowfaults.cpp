#include "mainwindowfixture.h"

#include "recipe_windows/editwindow.h"
#include "recipe_windows/viewwindow.h"
#include "support/editdialog.h"
#include "support/modaldriver.h"
#include "support/oddrecipes.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

// What the main window survives: another program's lock, a database it may not write or that
// is no database at all, and contents that another program wrote.
class WindowFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void addGivesUpOnALongLock();
    void fileNotOursStaysUnchanged_data();
    void fileNotOursStaysUnchanged();
    void oddRecipesAreListedByExactCategory();
    void oddRecipeViewedSavedAndEdited_data();
    void oddRecipeViewedSavedAndEdited();
};

namespace {

QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool integrityOk(const QString &file)
{
    return SqliteFixture::rows(file, QStringLiteral("PRAGMA integrity_check"))
        == QList<QVariantList>{{QStringLiteral("ok")}};
}

// Presses the button; an edit dialog it opens gets the name Mocha and OK.
void pressAndConfirm(QPushButton *button)
{
    ModalDriver<editWindow> driver([](editWindow &dialog) {
        dialog.setName(QStringLiteral("Mocha"));
        leave(dialog, Ending::Ok);
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

// The main window started over a file that another program left at the database's place.
bool startOver(MainWindowFixture &fixture, const QByteArray &content)
{
    fixture.home.makeDatabaseFolder();
    QFile file(fixture.file());
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    openRecipeDatabase(fixture.desktop);
    fixture.desktop.messages.clear();
    fixture.window = std::make_unique<mainwindow>(fixture.desktop);
    fixture.window->show();
    return QTest::qWaitForWindowExposed(fixture.window.get());
}

// The bytes of an SQLite file with one recipe that SQLite will only read.
QByteArray readOnlyDatabase()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("coffee.rsd"));
    SqliteFixture::exec(file, DB::CreateItemsTable
                                  + QStringLiteral("; INSERT INTO Items(category, name) VALUES('Non-Alcoholic', 'Latte')"));
    SqliteFixture::makeReadOnly(file);
    return contents(file);
}

QString listRow(const QStringList &texts, qint64 id)
{
    return texts[3] + QLatin1Char('|') + QString::number(id);
}

} // namespace

void WindowFaultsTest::addGivesUpOnALongLock()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QProcess holder;
    // Held until we release it, well past the busy timeout.
    holder.start(QStringLiteral(FAULTDRIVER), {QStringLiteral("hold"), fixture.file(), QStringLiteral("600000")});
    while (!holder.canReadLine())
        QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine(), QByteArray("locked\n"));

    pressAndConfirm(fixture.window->Newbtn());
    QCOMPARE(fixture.desktop.messages,
             QStringList{QStringLiteral("Error adding new recipe to database: database is locked")});
    QCOMPARE(fixture.listed(), QStringList());

    holder.write("release\n");
    QVERIFY(holder.waitForFinished());
    QCOMPARE(holder.exitCode(), 0);
    QVERIFY(integrityOk(fixture.file()));
    const auto stored = SqliteFixture::rows(fixture.file(), QStringLiteral("SELECT name FROM Items"));
    QCOMPARE(stored, QList<QVariantList>{{QStringLiteral("Written by another program")}});
}

void WindowFaultsTest::fileNotOursStaysUnchanged_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    const QByteArray readOnly = readOnlyDatabase();
    const QString refused = QStringLiteral(": attempt to write a readonly database");
    QTest::newRow("read-only, New") << readOnly << "Newbtn" << "Error adding new recipe to database" + refused;
    QTest::newRow("read-only, Edit") << readOnly << "Editbtn" << "The recipe could not be edited" + refused;
    QTest::newRow("read-only, Delete") << readOnly << "Deletebtn" << "The recipe could not be deleted" + refused;
    const QByteArray notSqlite("Latte;Milk;Steam\n");
    QTest::newRow("not SQLite, New") << notSqlite << "Newbtn" << "Could not connect";
    QTest::newRow("not SQLite, Edit") << notSqlite << "Editbtn" << "Could not connect";
}

void WindowFaultsTest::fileNotOursStaysUnchanged()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, button);
    QFETCH(QString, message);
    MainWindowFixture fixture;
    QVERIFY(startOver(fixture, content));
    if (!fixture.listed().isEmpty())
        fixture.clickRow(0);

    pressAndConfirm(fixture.window->findChild<QPushButton *>(button));
    QCOMPARE(fixture.desktop.messages, QStringList{message});
    QCOMPARE(contents(fixture.file()), content);
    QVERIFY(!QFile::exists(fixture.file() + QStringLiteral("-journal")));
}

void WindowFaultsTest::oddRecipesAreListedByExactCategory()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(OddRecipes::sql()));
    for (const QString &category : {QStringLiteral("Non-Alcoholic"), QStringLiteral("Alcoholic")}) {
        fixture.window->CategoryPopup()->setCurrentText(category);
        QStringList expected;
        for (const OddRecipes::Recipe &recipe : OddRecipes::recipes()) {
            if (recipe.texts[0] == category)
                expected << listRow(recipe.texts, recipe.id);
        }
        QStringList listed = fixture.listed();
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
    }
}

void WindowFaultsTest::oddRecipeViewedSavedAndEdited_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("texts");
    for (const OddRecipes::Recipe &recipe : OddRecipes::recipes()) {
        if (recipe.texts[0] == QLatin1String("Non-Alcoholic") || recipe.texts[0] == QLatin1String("Alcoholic"))
            QTest::newRow(recipe.tag) << recipe.id << recipe.texts;
    }
}

// Through the list: View shows the recipe as read and saves it as text; Edit shows it, and OK
// after a changed name writes back exactly what was shown, leaving every other row as it was.
void WindowFaultsTest::oddRecipeViewedSavedAndEdited()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, texts); // category, preparation, ingredients, name, yield
    MainWindowFixture fixture;
    QVERIFY(fixture.start(OddRecipes::sql()));
    fixture.window->CategoryPopup()->setCurrentText(texts[0]);
    const int row = fixture.listed().indexOf(listRow(texts, id));
    QVERIFY(row >= 0);
    fixture.clickRow(row);
    const QList<QVariantList> before = OddRecipes::otherRowsExactly(fixture.file(), id);

    QTemporaryDir saveFolder;
    const QString saved = saveFolder.filePath(QStringLiteral("recipe.txt"));
    fixture.desktop.saveAnswers << saved;
    QStringList viewed;
    ModalDriver<viewWindow> viewer([&viewed](viewWindow &view) {
        viewed = QStringList{view.Name(), view.Yield(), view.Ingredients(), view.Preparation()};
        view.PushButton1()->click();
        view.OkButton()->click();
    });
    QTest::mouseClick(fixture.window->Viewbtn(), Qt::LeftButton);
    QCOMPARE(viewer.met(), 1);
    QCOMPARE(viewed, (QStringList{texts[3], texts[4], texts[2], texts[1]}));
    const QByteArray text = contents(saved);
    QVERIFY(text.startsWith(texts[3].toUtf8()));
    QVERIFY(text.endsWith(texts[1].toUtf8()));

    QStringList shown;
    ModalDriver<editWindow> editor([&shown](editWindow &dialog) {
        shown = QStringList{dialog.Category(), dialog.Preparation(), dialog.Ingredients(), dialog.Name(),
                            dialog.Yield()};
        dialog.setName(dialog.Name() + QStringLiteral(" (edited)"));
        leave(dialog, Ending::Ok);
    });
    QTest::mouseClick(fixture.window->Editbtn(), Qt::LeftButton);
    QCOMPARE(editor.met(), 1);
    QCOMPARE(shown, texts);
    QCOMPARE(fixture.desktop.messages, QStringList());
    QStringList edited = texts;
    edited[3] += QStringLiteral(" (edited)");
    QCOMPARE(OddRecipes::storedTexts(fixture.file(), id), edited);
    QCOMPARE(OddRecipes::otherRowsExactly(fixture.file(), id), before);
    QVERIFY(fixture.listed().contains(listRow(edited, id)));
    QVERIFY(integrityOk(fixture.file()));
}

QTEST_MAIN(WindowFaultsTest)
#include "tst_windowfaults.moc"
