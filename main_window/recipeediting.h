#pragma once

#include "store/recipestore.h"

#include <QObject>

#include <memory>
#include <optional>

class Desktop;
class FailureReporter;
class QAction;
class QUndoStack;
class RecipeChange;

// The changes the user makes to recipes, each carried out by a command that the history keeps,
// to be taken back and made again from the Edit menu. A change the store refuses is told once and
// never enters the history.
class RecipeEditing : public QObject
{
    Q_OBJECT
public:
    RecipeEditing(RecipeStore &store, Desktop &desktop, FailureReporter &reporter, QObject *parent = nullptr);

    // Undo and Redo, named after the step they take.
    QAction *createUndoAction(QObject *parent) const;
    QAction *createRedoAction(QObject *parent) const;

    // The recipe to edit, read once; null, after telling why, when it cannot be read.
    RecipeStore::StoredRow open(qint64 id);
    // Whether the edit dialog may close; false keeps what the user typed in it.
    bool add(const Recipe &recipe);
    // Carries the edit onto what another program stored meanwhile; asks only about the fields both changed.
    bool edit(const Recipe &opened, const Recipe &changed);
    void remove(qint64 id);
    // Makes a version the recipe as it is now, bringing the recipe back when it is gone: the
    // recipe as restored, or nothing after telling why.
    std::optional<Recipe> restoreVersion(RecipeStore::StoredRow version);
    // Brings a deleted recipe back under its id, or under a new one when its id is taken.
    std::optional<Recipe> restoreDeleted(RecipeStore::StoredRow deleted);
    // Forgets every step: after a restore the rows they would put back belong to contents that are gone.
    void clear();

signals:
    // A change to the recipe was stored, ours or, when it refused a step, another program's: it is
    // no longer as listed. 0 when the change could not tell which recipe it made.
    void recipesChanged(qint64 id);
    // A step was taken back or made again: the recipe as it is now, or as it was when the step removed it.
    void changeApplied(const Recipe &recipe);

private:
    // Carries the change out and keeps it in the history, unless it cannot be taken back; result,
    // when given, receives the recipe as the change left it.
    Outcome<void> carryOut(std::unique_ptr<RecipeChange> change, Recipe *result = nullptr);
    void followHistory(int index);
    std::optional<Recipe> restore(RecipeStore::StoredRow version, bool asNewWhenTaken);
    QString conflictQuestion(const RecipeMerge &merge, const Recipe &opened, const Recipe &stored,
                             const Recipe &changed) const;

    RecipeStore &m_store;
    Desktop &m_desktop;
    FailureReporter &m_reporter;
    QUndoStack *m_history = nullptr;
    int m_index = 0; // where the history stood before its last step
};
