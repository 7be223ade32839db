#pragma once

#include <QObject>

#include <memory>

class Desktop;
class QAction;
class QMenu;
class QUndoStack;
class RecipeStore;
class StoredRecipe;
struct Recipe;

// The changes made in this session, taken back and made again from the Edit menu. A step is
// applied to the store before the history moves, so that a step the store refuses stays where it is.
class RecipeHistory : public QObject
{
    Q_OBJECT
public:
    // Puts Undo and Redo in the menu. A null store stands for one that could not connect: then
    // there is never a change to remember.
    RecipeHistory(RecipeStore *store, Desktop &desktop, QMenu *menu, QObject *parent = nullptr);

    // One change, as the recipe's row before and after it; either is null where the recipe did not
    // exist. The text names the change in Undo and Redo.
    void remember(const QString &text, std::shared_ptr<const StoredRecipe> before,
                  std::shared_ptr<const StoredRecipe> after);
    void undo();
    void redo();
    void clear();

    QAction *undoAction() const { return m_undoAction; }
    QAction *redoAction() const { return m_redoAction; }

signals:
    // The store refused the step; what it says is for the window to tell, after the prefix.
    void storeRefused(const QString &prefix);
    // The recipe the step changed, as it is now, or as it was when the step removed it.
    void changeApplied(const Recipe &recipe);

private:
    // Takes the change at that place in the history back (back) or makes it again.
    void apply(int index, bool back);
    void updateActions();

    RecipeStore *m_store = nullptr;
    Desktop &m_desktop;
    QUndoStack *m_stack = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
};
