#pragma once

#include "main_window/mainwindow.h"
#include "main_window/recipelistmodel.h"
#include "store/sqliterecipestore.h"
#include "store/unconnectedrecipestore.h"
#include "support/child.h"
#include "support/fakedesktop.h"
#include "support/shortbusytimeout.h"
#include "support/sqlitefixture.h"
#include "support/testdatahome.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <memory>

// A shown main window over a database that the fixture's SQL made before start-up, in a fresh
// data home. What start-up itself said is forgotten, so tests see only what they caused.
// A step that cannot be done fails the calling test with its reason and answers false, so that
// the test stops with QVERIFY(step).
struct MainWindowFixture
{
    TestDataHome home;
    FakeDesktop desktop;
    std::unique_ptr<SqliteRecipeStore> store;
    UnconnectedRecipeStore unconnected; // the window's store when start-up could not connect
    std::unique_ptr<MainWindow> window;

    static QString createItemsTable() { return QLatin1String(SqliteRecipeStore::CreateItemsTable); }

    // A null sql leaves no way to open a database: the window gets a store that says so.
    bool start(const QString &sql = createItemsTable()) { return makeDatabase(sql) && open(); }

    // The database as another program left it before start-up; a null sql puts a folder where
    // the file should be.
    bool makeDatabase(const QString &sql = createItemsTable())
    {
        if (sql.isNull())
            return check(QDir().mkpath(file()), "could not put a folder in the database's place");
        home.makeDatabaseFolder();
        return SqliteFixture::exec(file(), sql);
    }

    // Start-up's opening of the store, and the main window shown.
    bool open()
    {
        store = std::make_unique<SqliteRecipeStore>(ShortBusyTimeoutMs);
        if (!store->open(file()))
            store.reset();
        // A table that cannot be made is left for the commands to meet, as start-up leaves it.
        else
            static_cast<void>(store->ensureItemsTable());
        window = std::make_unique<MainWindow>(windowStore(), desktop);
        window->show();
        return check(QTest::qWaitForWindowExposed(window.get()), "the main window was not shown");
    }

    RecipeStore &windowStore() { return store ? static_cast<RecipeStore &>(*store) : unconnected; }

    QString file() const { return home.databaseFile(); }

    QTreeView *list() const { return child<QTreeView>(window.get(), "coffeelistbox"); }
    RecipeListModel *model() const { return qobject_cast<RecipeListModel *>(list()->model()); }
    QComboBox *categories() const { return child<QComboBox>(window.get(), "CategoryPopup"); }
    QPushButton *button(const char *name) const { return child<QPushButton>(window.get(), name); }
    // A menu item, such as "EditUndo".
    QAction *action(const char *name) const { return child<QAction>(window.get(), name); }

    QList<QVariantList> items() const
    {
        return SqliteFixture::rows(file(), QStringLiteral("SELECT * FROM Items ORDER BY id"));
    }

    // "name|id" for each row, in list order.
    QStringList listed() const
    {
        const RecipeListModel *rows = model();
        QStringList shown;
        for (int row = 0; row < rows->rowCount(); ++row)
            shown << rows->name(row) + QLatin1Char('|') + QString::number(rows->id(row));
        return shown;
    }

    QPoint rowCentre(int row) const
    {
        const QTreeView *view = list();
        return view->visualRect(view->model()->index(row, 0)).center();
    }

    // Clicks the row as the user would; false when the list has no such row.
    bool clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        if (!check(row >= 0 && row < model()->rowCount(), "the list has no such row"))
            return false;
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, rowCentre(row));
        return true;
    }

    // Clicks the row that lists "name|id"; false when none does.
    bool clickListed(const QString &nameAndId)
    {
        const int row = int(listed().indexOf(nameAndId));
        return check(row >= 0, "the recipe is not listed") && clickRow(row);
    }

    int selectedRow() const
    {
        const auto rows = list()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

private:
    static bool check(bool done, const char *failure)
    {
        if (!done)
            QTest::qFail(failure, __FILE__, __LINE__);
        return done;
    }
};
