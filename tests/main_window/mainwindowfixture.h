#pragma once

#include "main_window/mainwindow.h"
#include "main_window/recipelistmodel.h"
#include "store/app.h"
#include "store/db.h"
#include "support/fakedesktop.h"
#include "support/sqlitefixture.h"
#include "support/testdatahome.h"

#include <QDir>
#include <QTest>
#include <QTreeView>

#include <memory>

// A shown main window over a database that the fixture's SQL made before start-up, in a fresh
// data home. What start-up itself said is forgotten, so tests see only what they caused.
struct MainWindowFixture
{
    TestDataHome home;
    FakeDesktop desktop;
    std::unique_ptr<mainwindow> window;

    // A null sql leaves no way to open a database: DB::RecipesDB stays empty.
    bool start(const QString &sql = DB::CreateItemsTable) { return makeDatabase(sql) && open(); }

    // The database as another program left it before start-up; a null sql puts a folder where
    // the file should be.
    bool makeDatabase(const QString &sql = DB::CreateItemsTable)
    {
        if (sql.isNull())
            return QDir().mkpath(file());
        home.makeDatabaseFolder();
        return SqliteFixture::exec(file(), sql);
    }

    // Start-up's opening of the database, and the main window shown.
    bool open()
    {
        openRecipeDatabase(desktop);
        desktop.messages.clear();
        desktop.beeps = 0;
        window = std::make_unique<mainwindow>(desktop);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    QString file() const { return home.databaseFile(); }

    QList<QVariantList> items() const
    {
        return SqliteFixture::rows(file(), QStringLiteral("SELECT * FROM Items ORDER BY id"));
    }

    // "name|id" for each row, in list order; the id is what the row's hidden store holds.
    QStringList listed() const
    {
        const auto *model = qobject_cast<const RecipeListModel *>(window->coffeelistbox()->model());
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            rows << model->index(row, 0).data().toString() + QLatin1Char('|')
                    + model->cell(row, RecipeListModel::IdColumn);
        }
        return rows;
    }

    QPoint rowCentre(int row) const
    {
        const QTreeView *list = window->coffeelistbox();
        return list->visualRect(list->model()->index(row, 0)).center();
    }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(window->coffeelistbox()->viewport(), Qt::LeftButton, modifiers, rowCentre(row));
    }

    int selectedRow() const
    {
        const auto rows = window->coffeelistbox()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
};
