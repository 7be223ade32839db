/*
 * Builds a recipe's plain text from its name, yield, ingredients and preparation, and writes such
 * text to a file as UTF-8.
 */
#include "store/recipetext.h"

#include "platform/database/atomicfile.h"
#include "store/recipe.h"

QString recipeText(const Recipe &recipe)
{
    const QChar lineEnd = QLatin1Char('\n');
    // The category is left out; a blank line separates the parts.
    return recipe.name + lineEnd + lineEnd + QStringLiteral("yield: ") + recipe.yield + lineEnd + lineEnd
        + QStringLiteral("Ingredients:") + lineEnd + recipe.ingredients + lineEnd + lineEnd
        + QStringLiteral("Preparation: ") + lineEnd + recipe.preparation;
}

bool saveRecipeText(const QString &file, const QString &text)
{
    return writeFileAtomically(file, text.toUtf8());
}
