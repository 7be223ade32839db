/*
 * Keeps this session's recipe changes in a QUndoStack whose commands hold only the rows before and
 * after each change. Undo and redo first ask the store to replace one row with the other, and move
 * the stack only once the store accepts, so a refused step keeps its place. The Edit menu's
 * actions are retitled whenever the stack's index moves.
 */
#include "main_window/recipehistory.h"

#include "platform/desktop/controls.h"
#include "platform/desktop/desktop.h"
#include "store/recipestore.h"

#include <QAction>
#include <QMenu>
#include <QUndoStack>

namespace {

// The command itself changes nothing: the history applies each step to the store first.
class RecipeChange : public QUndoCommand
{
public:
    RecipeChange(const QString &text, std::shared_ptr<const StoredRecipe> before,
                 std::shared_ptr<const StoredRecipe> after)
        : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after))
    {
    }

    const StoredRecipe *before() const { return m_before.get(); }
    const StoredRecipe *after() const { return m_after.get(); }

private:
    std::shared_ptr<const StoredRecipe> m_before;
    std::shared_ptr<const StoredRecipe> m_after;
};

} // namespace

RecipeHistory::RecipeHistory(RecipeStore *store, Desktop &desktop, QMenu *menu, QObject *parent)
    : QObject(parent), m_store(store), m_desktop(desktop), m_stack(new QUndoStack(this))
{
    m_undoAction = Controls::menuAction(menu, "EditUndo", tr("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(m_undoAction, &QAction::triggered, this, &RecipeHistory::undo);
    m_redoAction = Controls::menuAction(menu, "EditRedo", tr("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(m_redoAction, &QAction::triggered, this, &RecipeHistory::redo);
    // Pushes, undos, redos and clear all move the index, so the menu texts always name the next
    // step.
    connect(m_stack, &QUndoStack::indexChanged, this, &RecipeHistory::updateActions);
    updateActions();
}

// A change with neither row is never kept, so apply() always finds at least one row to name the
// recipe by.
void RecipeHistory::remember(const QString &text, std::shared_ptr<const StoredRecipe> before,
                             std::shared_ptr<const StoredRecipe> after)
{
    // A change whose result cannot be read back cannot be taken back exactly either.
    if (before || after)
        m_stack->push(new RecipeChange(text, std::move(before), std::move(after)));
}

void RecipeHistory::undo()
{
    // The index points past the last step made: after two changes it is 2, and undo takes back
    // command 1; at 0, command(-1) is null and nothing happens.
    apply(m_stack->index() - 1, true);
}

void RecipeHistory::redo()
{
    apply(m_stack->index(), false);
}

void RecipeHistory::clear()
{
    m_stack->clear();
}

void RecipeHistory::apply(int index, bool back)
{
    const auto *change = static_cast<const RecipeChange *>(m_stack->command(index));
    // QUndoStack::command() gives null for an index outside the stack, as when nothing is left to
    // redo.
    if (!change)
        return;
    const StoredRecipe *from = back ? change->after() : change->before();
    // Undo puts the before row back over the after row; a null target means the step removes the
    // recipe.
    const StoredRecipe *to = back ? change->before() : change->after();
    // A copy: whoever shows the step may empty the history, as a restore does.
    const Recipe recipe = (to ? to : from)->recipe;
    if (!m_store->replace(from, to)) {
        if (m_store->lastFailure() == RecipeStore::Failure::Conflict)
            m_desktop.message(tr("\"%1\" was changed or deleted by another program meanwhile. Nothing was changed.")
                                  .arg(recipe.name));
        else
            emit storeRefused(back ? tr("The change could not be undone: ") : tr("The change could not be redone: "));
        return;
    }
    // Only moves the index and retitles the actions: the command itself leaves the store alone.
    if (back)
        m_stack->undo();
    else
        m_stack->redo();
    emit changeApplied(recipe);
}

void RecipeHistory::updateActions()
{
    m_undoAction->setEnabled(m_stack->canUndo());
    m_undoAction->setText(m_stack->canUndo() ? tr("Undo %1").arg(m_stack->undoText()) : tr("Undo"));
    m_redoAction->setEnabled(m_stack->canRedo());
    m_redoAction->setText(m_stack->canRedo() ? tr("Redo %1").arg(m_stack->redoText()) : tr("Redo"));
}
