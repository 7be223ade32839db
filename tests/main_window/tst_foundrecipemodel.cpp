/*
 * Checks FoundRecipeModel, which lists as rows the blocks of FoundRecipes a search hands over in
 * batches. fill appends two batches whose blocks hold three, none, one and six recipes, so rows 0
 * to 9 hold ids 1 to 10, with block boundaries after rows 2, 3 and 4. The tests read rows back,
 * watch rowsInserted, probe row(id, from) around those boundaries and clear the model.
 */
#include "main_window/foundrecipemodel.h"

#include <QSignalSpy>
#include <QTest>

// The find window's rows over the blocks a search hands over: every row where its block puts it,
// across the blocks' boundaries and whatever their sizes.
class FoundRecipeModelTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowEachOtherAcrossBlocks();
    void findsTheRecipeFromTheRowGiven_data();
    void findsTheRecipeFromTheRowGiven();
    void clearedListsNothing();
};

namespace {

// Recipes first to first + count - 1, "Recipe <id>" of "Alcoholic".
std::shared_ptr<const FoundRecipes> block(qint64 first, int count)
{
    auto recipes = std::make_shared<FoundRecipes>(count);
    // With count 0 the loop appends nothing, which is how fill gets an empty block.
    for (qint64 id = first; id < first + count; ++id)
        recipes->append(QByteArray("Recipe ") + QByteArray::number(id), QByteArrayView("Alcoholic"), id);
    return recipes;
}

// Rows 0 to 9 list recipes 1 to 10, in blocks of three, none, one, and in a second batch six.
void fill(FoundRecipeModel &model)
{
    // Blocks of three, none and one give rows 0 to 3; the second batch gives rows 4 to 9.
    model.append({block(1, 3), block(4, 0), block(4, 1)});
    model.append({block(5, 6)});
}

} // namespace

void FoundRecipeModelTest::rowsFollowEachOtherAcrossBlocks()
{
    FoundRecipeModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    fill(model);
    QCOMPARE(model.rowCount(), 10);
    QCOMPARE(inserted.size(), 2);
    // rowsInserted carries parent, first and last; mid(1) drops the parent, leaving one signal per
    // batch over all of its blocks.
    QCOMPARE(inserted[0].mid(1), (QVariantList{0, 3}));
    QCOMPARE(inserted[1].mid(1), (QVariantList{4, 9}));
    for (int row = 0; row < 10; ++row) {
        const QString shown = QStringLiteral("Recipe %1 — Alcoholic").arg(row + 1);
        QCOMPARE(model.id(row), qint64(row + 1));
        QCOMPARE(model.text(row), shown);
        QCOMPARE(model.data(model.index(row)).toString(), shown);
    }
    // A row before the first or past the last gives id 0 and an empty text.
    for (int outside : {-1, 10}) {
        QCOMPARE(model.id(outside), qint64(0));
        QCOMPARE(model.text(outside), QString());
    }
    // A batch of empty blocks inserts nothing.
    model.append({block(11, 0)});
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(model.rowCount(), 10);
}

void FoundRecipeModelTest::findsTheRecipeFromTheRowGiven_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("row");
    QTest::newRow("first of all") << qint64(1) << 0 << 0;
    QTest::newRow("last of a block") << qint64(3) << 0 << 2;
    QTest::newRow("block of one") << qint64(4) << 0 << 3;
    QTest::newRow("from within the block") << qint64(7) << 5 << 6;
    QTest::newRow("from the row itself") << qint64(5) << 4 << 4;
    // The search runs only from the row given onward: id 3 sits at row 2 and id 5 at row 4, both
    // before their starting rows, so both give -1.
    QTest::newRow("in the block before the row given") << qint64(3) << 3 << -1;
    QTest::newRow("earlier in the row's block") << qint64(5) << 6 << -1;
    QTest::newRow("last of all") << qint64(10) << 9 << 9;
    QTest::newRow("not listed") << qint64(11) << 0 << -1;
    QTest::newRow("from past the end") << qint64(10) << 10 << -1;
}

void FoundRecipeModelTest::findsTheRecipeFromTheRowGiven()
{
    QFETCH(qint64, id);
    QFETCH(int, from);
    QFETCH(int, row);
    FoundRecipeModel model;
    fill(model);
    QCOMPARE(model.row(id, from), row);
}

void FoundRecipeModelTest::clearedListsNothing()
{
    FoundRecipeModel model;
    fill(model);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.id(0), qint64(0));
    QCOMPARE(model.row(1, 0), -1);
    model.append({block(20, 2)});
    // After clear, the new block's rows start at 0 again, so row 1 is recipe 21.
    QCOMPARE(model.text(1), QStringLiteral("Recipe 21 — Alcoholic"));
}

QTEST_GUILESS_MAIN(FoundRecipeModelTest)
#include "tst_foundrecipemodel.moc"
