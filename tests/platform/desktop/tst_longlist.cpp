#include "platform/desktop/longlist.h"
#include "support/keyboardaccess.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QTest>

// The list that takes a million rows while shown: to its user a list like any other, its rows
// as high as a list's, and appending to it moves nothing the user sees or chose.
class LongListTest : public QObject
{
    Q_OBJECT

private slots:
    void keysMoveAsInAList_data();
    void keysMoveAsInAList();
    void tabLeavesTheList();
    void rowsAreAsHighAsAListsRows();
    void appendingKeepsTheRowsInSightAndTheCurrentOne();
};

namespace {

QStringList numberedRows(int count)
{
    QStringList rows;
    for (int row = 0; row < count; ++row)
        rows << QStringLiteral("Recipe %1").arg(row);
    return rows;
}

// Rows appended a batch at a time, as a search hands them over.
class GrowingRows : public QAbstractListModel
{
public:
    explicit GrowingRows(int count) : m_count(count) { }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Recipe %1").arg(index.row())) : QVariant();
    }
    void append(int count)
    {
        beginInsertRows({}, m_count, m_count + count - 1);
        m_count += count;
        endInsertRows();
    }

private:
    int m_count;
};

// Rows the height of a line in a list view, the same text in the same font.
int listRowHeight(const QFont &font)
{
    QStringListModel model(numberedRows(2));
    QListView list;
    list.setFont(font);
    list.setModel(&model);
    list.show();
    return list.visualRect(model.index(0)).height();
}

} // namespace

void LongListTest::keysMoveAsInAList_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("Down") << 5 << int(Qt::Key_Down) << 6;
    QTest::newRow("Up") << 5 << int(Qt::Key_Up) << 4;
    QTest::newRow("Up on the first") << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("Down on the last") << 999 << int(Qt::Key_Down) << 999;
    QTest::newRow("Home") << 500 << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << 5 << int(Qt::Key_End) << 999;
    QTest::newRow("Right stays") << 5 << int(Qt::Key_Right) << 5;
}

void LongListTest::keysMoveAsInAList()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    QStringListModel model(numberedRows(1000));
    LongList list;
    list.setModel(&model);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setCurrentIndex(model.index(from));
    QTest::keyClick(&list, Qt::Key(key));
    QCOMPARE(list.currentIndex().row(), to);
    // The row is chosen, and shown.
    QCOMPARE(list.selectionModel()->selectedRows(), QModelIndexList{model.index(to)});
    QVERIFY(list.viewport()->rect().contains(list.visualRect(model.index(to))));
}

// A table's Tab goes to its next cell, here the next row.
void LongListTest::tabLeavesTheList()
{
    QWidget window;
    QStringListModel model(numberedRows(3));
    auto *list = new LongList(&window);
    list->setObjectName(QStringLiteral("List"));
    list->setModel(&model);
    list->setCurrentIndex(model.index(1));
    auto *field = new QLineEdit(&window);
    field->setObjectName(QStringLiteral("Field"));
    QWidget::setTabOrder(list, field);
    QCOMPARE(tabThereAndBack(list), QStringList({"Field", "List"}));
    QCOMPARE(list->currentIndex().row(), 1);
}

void LongListTest::rowsAreAsHighAsAListsRows()
{
    QStringListModel model(numberedRows(2));
    LongList list;
    list.setModel(&model);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.visualRect(model.index(0)).height(), listRowHeight(list.font()));
    // A larger font, larger rows, however many there are already.
    QFont larger = list.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    list.setFont(larger);
    QCOMPARE(list.visualRect(model.index(1)).height(), listRowHeight(larger));
    QVERIFY(listRowHeight(larger) > listRowHeight(QFont()));
}

// A list view lays its rows out anew in batches after each insertion, and meanwhile shows none of
// those far down and forgets how far the user scrolled; a tree view keeps them, at a cost that
// grows with every row it has. This list keeps them at the cost of the rows appended.
void LongListTest::appendingKeepsTheRowsInSightAndTheCurrentOne()
{
    constexpr int Rows = 100000;
    GrowingRows model(Rows);
    LongList list;
    list.resize(300, 200);
    list.setModel(&model);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setCurrentIndex(model.index(60000, 0));
    list.scrollTo(model.index(40000, 0), QAbstractItemView::PositionAtTop);
    const QPoint top(5, 2);
    QCOMPARE(list.indexAt(top).row(), 40000);
    for (int batch = 0; batch < 5; ++batch) {
        model.append(Rows);
        QCoreApplication::processEvents();
        QCOMPARE(list.indexAt(top).row(), 40000);
        QCOMPARE(list.currentIndex().row(), 60000);
    }
    // And the end is the end of all of them.
    QTest::keyClick(&list, Qt::Key_End);
    QCOMPARE(list.currentIndex().row(), 6 * Rows - 1);
    QVERIFY(list.viewport()->rect().contains(list.visualRect(list.currentIndex())));
}

QTEST_MAIN(LongListTest)
#include "tst_longlist.moc"
