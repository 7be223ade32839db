#pragma once

#include "store/recipestore.h"

#include <QUndoCommand>

#include <memory>

// One change the user made, as the recipe's row before and after it; either is null where the
// recipe did not exist. The window applies a step to the store before it moves the history, so
// that a step the store refuses stays where it is; the command itself changes nothing.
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
