#pragma once

#include "store/recipestore.h"

#include <QWidget>

class FailureReporter;
class QPushButton;
class QTreeWidget;

// "Deleted Recipes": the recipes deleted from the book, newest first, and the one to bring back.
class DeletedRecipesWindow : public QWidget
{
    Q_OBJECT
public:
    DeletedRecipesWindow(RecipeStore &store, FailureReporter &reporter, QWidget *parent = nullptr);

    // Reads the deleted recipes again; false, after telling why, when the history cannot be read.
    bool reload();
    // Reads them again after another program's change, the chosen one still chosen.
    void follow();
    // A book the user may only read offers no restore.
    void setReadOnly(bool readOnly);

signals:
    // The recipe as it was when it was deleted.
    void restoreChosen(const RecipeStore::StoredRow &deleted);

private:
    void restoreChosenRecipe();
    void updateRestoreButton();

    RecipeStore &m_store;
    FailureReporter &m_reporter;
    bool m_readOnly = false;
    QList<DeletedRecipe> m_deleted;
    QTreeWidget *m_deletedList = nullptr;
    QPushButton *m_restoreButton = nullptr;
};
