#pragma once

#include <QString>

struct Recipe;

// The plain-text form of a recipe that saving and printing share: the name, "yield: " and the
// yield, "Ingredients:" and the ingredients, "Preparation: " and the preparation, with line feeds.
QString recipeText(const Recipe &recipe);

// Writes the text as UTF-8 without a byte-order mark, whole or not at all (writeFileAtomically).
bool saveRecipeText(const QString &file, const QString &text);
