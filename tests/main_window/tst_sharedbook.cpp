#include "main_window/mainwindow.h"
#include "main_window/recipelistmodel.h"
#include "store/postgresrecipestore.h"
#include "support/fakedesktop.h"
#include "support/pgserver.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <memory>

// The main window on a shared book that other bars change while it is open.
class SharedBookTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void listFollowsOtherBars_data();
    void listFollowsOtherBars();

private:
    QStringList listed() const;

    std::unique_ptr<PgServer> m_server;
    QString m_database;
    FakeDesktop m_desktop;
    std::unique_ptr<PostgresRecipeStore> m_store;
    std::unique_ptr<MainWindow> m_window;
};

void SharedBookTest::initTestCase()
{
    m_server = std::make_unique<PgServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
}

void SharedBookTest::cleanupTestCase()
{
    m_server.reset();
}

void SharedBookTest::init()
{
    static int made = 0;
    m_database = QStringLiteral("book%1").arg(++made);
    const QString uri = m_server->createDatabase(m_database);
    m_store = std::make_unique<PostgresRecipeStore>();
    QVERIFY2(m_store->open(uri), qPrintable(m_store->lastError()));
    QVERIFY(m_server->exec(m_database,
                           QStringLiteral("INSERT INTO Items(category,name) VALUES "
                                          "('Alcoholic','Irish Coffee'),('Alcoholic','Zombie'),"
                                          "('Non-Alcoholic','Latte')")));
    m_window = std::make_unique<MainWindow>(m_store.get(), m_desktop);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void SharedBookTest::cleanup()
{
    m_window.reset();
    m_store.reset();
}

QStringList SharedBookTest::listed() const
{
    const RecipeListModel *model = m_window->recipeListModel();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->name(row);
    return rows;
}

void SharedBookTest::listFollowsOtherBars_data()
{
    QTest::addColumn<QString>("elsewhere"); // what another bar does while recipe 2 is selected here
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<qint64>("selected");
    QTest::newRow("adds one") << QStringLiteral("INSERT INTO Items(category,name) VALUES('Alcoholic','Mojito')")
                              << QStringList{"Irish Coffee", "Zombie", "Mojito"} << qint64(2);
    QTest::newRow("adds to the other category")
        << QStringLiteral("INSERT INTO Items(category,name) VALUES('Non-Alcoholic','Chai')")
        << QStringList{"Irish Coffee", "Zombie"} << qint64(2);
    QTest::newRow("renames the selected one") << QStringLiteral("UPDATE Items SET name='Zombie No. 2' WHERE id=2")
                                              << QStringList{"Irish Coffee", "Zombie No. 2"} << qint64(2);
    QTest::newRow("deletes another") << QStringLiteral("DELETE FROM Items WHERE id=1") << QStringList{"Zombie"}
                                     << qint64(2);
    QTest::newRow("deletes the selected one")
        << QStringLiteral("DELETE FROM Items WHERE id=2") << QStringList{"Irish Coffee"} << qint64(0);
    QTest::newRow("moves the selected one away")
        << QStringLiteral("UPDATE Items SET category='Non-Alcoholic' WHERE id=2") << QStringList{"Irish Coffee"}
        << qint64(0);
}

void SharedBookTest::listFollowsOtherBars()
{
    QFETCH(QString, elsewhere);
    QFETCH(QStringList, listed);
    QFETCH(qint64, selected);
    m_window->categoryCombo()->setCurrentText(QStringLiteral("Alcoholic"));
    QCOMPARE(this->listed(), (QStringList{QStringLiteral("Irish Coffee"), QStringLiteral("Zombie")}));
    m_window->recipeList()->setCurrentIndex(m_window->recipeListModel()->index(1));
    QCOMPARE(m_window->selectedRecipeId(), qint64(2));

    QVERIFY(m_server->exec(m_database, elsewhere));
    QTRY_COMPARE_WITH_TIMEOUT(this->listed(), listed, 1000);
    QCOMPARE(m_window->selectedRecipeId(), selected);
    QCOMPARE(m_window->deleteButton()->isEnabled(), selected != 0);
    QCOMPARE(m_desktop.messages, QStringList());
}

QTEST_MAIN(SharedBookTest)
#include "tst_sharedbook.moc"
