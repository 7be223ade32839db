/*
 * Adds each stored recipe category to a chooser, shown translated and carrying its untranslated
 * name as data.
 */
#include "recipe_windows/categorypopup.h"

#include "store/recipe.h"

#include <QComboBox>
#include <QCoreApplication>

void addCategories(QComboBox *popup)
{
    for (const QString &category : RecipeCategories)
        popup->addItem(QCoreApplication::translate("RecipeCategory", category.toUtf8().constData()), category);
}
