#include "mainwindowfixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>

class RecipeListTest : public QObject
{
    Q_OBJECT

private slots:
    void listsExactlyTheChosenCategory_data();
    void listsExactlyTheChosenCategory();
    void refillReplacesEveryRow();
    void deleteFollowsTheSelection();
    void failedListingStaysEmptyAndSilent_data();
    void failedListingStaysEmptyAndSilent();
    void onlyTheNameIsShown();
};

namespace {

QString recipes(const QString &values)
{
    return MainWindowFixture::createItemsTable() + QStringLiteral("; INSERT INTO Items(id, category, name) VALUES ")
        + values;
}

} // namespace

void RecipeListTest::listsExactlyTheChosenCategory_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("nonAlcoholic");
    QTest::addColumn<QStringList>("alcoholic");
    QTest::newRow("empty table") << MainWindowFixture::createItemsTable() << QStringList() << QStringList();
    QTest::newRow("database order, not sorted")
        << recipes("(3, 'Non-Alcoholic', 'Americano'), (1, 'Alcoholic', 'Irish Coffee'),"
                   "(2, 'Non-Alcoholic', 'Zabaione'), (7, 'Alcoholic', 'Baileys Latte')")
        << QStringList{"Zabaione|2", "Americano|3"} << QStringList{"Irish Coffee|1", "Baileys Latte|7"};
    QTest::newRow("other categories, even by letter case only")
        << recipes("(1, 'alcoholic', 'a'), (2, 'ALCOHOLIC', 'b'), (3, 'Alcoholic ', 'c'),"
                   "(4, 'non-alcoholic', 'd'), (5, NULL, 'e'), (6, 'Tea', 'f'), (7, 'Alcoholic', 'g')")
        << QStringList() << QStringList{"g|7"};
    QTest::newRow("empty and missing names")
        << recipes("(4, 'Alcoholic', ''), (5, 'Alcoholic', NULL)") << QStringList() << QStringList{"|4", "|5"};
    QTest::newRow("same names") << recipes("(1, 'Non-Alcoholic', 'Latte'), (2, 'Non-Alcoholic', 'Latte')")
                                << QStringList{"Latte|1", "Latte|2"} << QStringList();
    const QString asStored = recipes("(1, 'Alcoholic', 'Grandma''s \"best\"'), (2, 'Alcoholic', 'Кофе ☕ 珈琲'),"
                                     "(3, 'Alcoholic', 'two' || char(10) || 'lines')");
    QTest::newRow("names as stored") << asStored << QStringList()
                                     << QStringList{"Grandma's \"best\"|1", "Кофе ☕ 珈琲|2", "two\nlines|3"};
    QTest::newRow("ids beyond 2^53 and below 0")
        << recipes("(9007199254740993, 'Non-Alcoholic', 'big'), (-3, 'Non-Alcoholic', 'negative')")
        << QStringList{"negative|-3", "big|9007199254740993"} << QStringList();
}

void RecipeListTest::listsExactlyTheChosenCategory()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, nonAlcoholic);
    QFETCH(QStringList, alcoholic);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(sql));
    QComboBox *chooser = fixture.categories();
    const QStringList expected[] = {nonAlcoholic, alcoholic};
    QCOMPARE(fixture.listed(), nonAlcoholic);
    QVERIFY(!fixture.button("Deletebtn")->isEnabled());
    for (int category : {1, 0}) {
        if (!fixture.listed().isEmpty())
            QVERIFY(fixture.clickRow(0)); // a selection that the switch must drop
        chooser->setCurrentIndex(category);
        QCOMPARE(fixture.listed(), expected[category]);
        QCOMPARE(fixture.selectedRow(), -1);
        QVERIFY(!fixture.button("Deletebtn")->isEnabled());
    }
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void RecipeListTest::refillReplacesEveryRow()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(recipes("(1, 'Non-Alcoholic', 'Latte'), (2, 'Non-Alcoholic', 'Mocha')")));
    QVERIFY(fixture.clickRow(1));
    QVERIFY(fixture.button("Deletebtn")->isEnabled());
    fixture.window->reloadRecipeList();
    fixture.window->reloadRecipeList();
    QCOMPARE(fixture.listed(), (QStringList{"Latte|1", "Mocha|2"}));
    QCOMPARE(fixture.selectedRow(), -1);
    QVERIFY(!fixture.button("Deletebtn")->isEnabled());

    // The list is a copy: another program's change shows at the next refill, not before.
    QVERIFY(SqliteFixture::exec(fixture.file(),
                                QStringLiteral("DELETE FROM Items WHERE id=1; INSERT INTO Items(id, category, name) "
                                               "VALUES (5, 'Non-Alcoholic', 'Cortado')")));
    QCOMPARE(fixture.listed(), (QStringList{"Latte|1", "Mocha|2"}));
    fixture.window->reloadRecipeList();
    QCOMPARE(fixture.listed(), (QStringList{"Mocha|2", "Cortado|5"}));
}

void RecipeListTest::deleteFollowsTheSelection()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(recipes("(1, 'Non-Alcoholic', 'Latte'), (2, 'Non-Alcoholic', 'Mocha')")));
    QPushButton *deleteButton = fixture.button("Deletebtn");
    const auto editAndViewStayEnabled
        = [&] { return fixture.button("Editbtn")->isEnabled() && fixture.button("Viewbtn")->isEnabled(); };
    QVERIFY(!deleteButton->isEnabled());
    QVERIFY(editAndViewStayEnabled());

    QVERIFY(fixture.clickRow(0));
    QCOMPARE(fixture.selectedRow(), 0);
    QVERIFY(deleteButton->isEnabled());
    QVERIFY(fixture.clickRow(0, Qt::ControlModifier));
    QCOMPARE(fixture.selectedRow(), -1);
    QVERIFY(!deleteButton->isEnabled());
    QVERIFY(editAndViewStayEnabled());

    // A double-click selects, and that is all it does.
    QTest::mouseDClick(fixture.list()->viewport(), Qt::LeftButton, {}, fixture.rowCentre(1));
    QCOMPARE(fixture.selectedRow(), 1);
    QVERIFY(deleteButton->isEnabled());
    QVERIFY(editAndViewStayEnabled());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(fixture.listed(), (QStringList{"Latte|1", "Mocha|2"}));
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void RecipeListTest::failedListingStaysEmptyAndSilent_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("no database") << QString();
    QTest::newRow("Items without the listed columns")
        << QStringLiteral("CREATE TABLE Items(title TEXT); INSERT INTO Items VALUES('Latte')");
}

void RecipeListTest::failedListingStaysEmptyAndSilent()
{
    QFETCH(QString, sql);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(sql));
    QCOMPARE(fixture.listed(), QStringList());
    fixture.categories()->setCurrentIndex(1);
    QCOMPARE(fixture.listed(), QStringList());
    QVERIFY(!fixture.button("Deletebtn")->isEnabled());
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void RecipeListTest::onlyTheNameIsShown()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(recipes("(7, 'Non-Alcoholic', 'Latte')")));
    const QTreeView *list = fixture.list();
    const QAbstractItemModel *model = list->model();
    QCOMPARE(model->columnCount(), 1);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Recipe Name"));
    QVERIFY(!list->header()->isHidden());
    QCOMPARE(list->header()->sectionSize(0), list->viewport()->width());
    // The id goes with the row, for the commands, and is never shown.
    const QModelIndex latte = model->index(0, 0);
    QCOMPARE(latte.data().toString(), QStringLiteral("Latte"));
    QCOMPARE(latte.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Latte"));
    QCOMPARE(latte.data(RecipeListModel::IdRole).toLongLong(), qint64(7));
}

QTEST_MAIN(RecipeListTest)
#include "tst_recipelist.moc"
