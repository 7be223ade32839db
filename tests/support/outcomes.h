#pragma once

#include "store/recipestore.h"

#include <QtGlobal>

// Whether the store call succeeded; a failure's reason goes to the test's log.
template<typename T>
bool succeeded(const Outcome<T> &outcome)
{
    if (!outcome)
        qWarning("the store failed: %s", qPrintable(outcome.failure().reason));
    return bool(outcome);
}

// The row the call read, or null after telling the log why there is none.
inline RecipeStore::StoredRow rowOf(const Outcome<RecipeStore::StoredRow> &read)
{
    return succeeded(read) ? *read : nullptr;
}

// The row as it was just before the edit, or null after telling the log why there is none.
inline RecipeStore::StoredRow rowBefore(const Outcome<RecipeEdit> &edit)
{
    return succeeded(edit) ? edit->before : nullptr;
}

// Whether the call worked and why not, its value aside.
template<typename T>
Outcome<void> withoutValue(const Outcome<T> &outcome)
{
    if (!outcome)
        return outcome.failure();
    return {};
}
