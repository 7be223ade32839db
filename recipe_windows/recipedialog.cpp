/*
 * Copies a recipe's four texts into the fields and back; fieldsOf starts from a given recipe so
 * its other members pass through unchanged.
 */
#include "recipe_windows/recipedialog.h"

#include "platform/desktop/exacttextarea.h"

#include <QLineEdit>

RecipeDialog::RecipeDialog(QWidget *parent) : QDialog(parent)
{
}

void RecipeDialog::showFields(const Recipe &recipe)
{
    m_nameField->setText(recipe.name);
    m_yieldField->setText(recipe.yield);
    m_ingredientsField->setText(recipe.ingredients);
    m_preparationField->setText(recipe.preparation);
}

Recipe RecipeDialog::fieldsOf(Recipe recipe) const
{
    recipe.name = m_nameField->text();
    recipe.yield = m_yieldField->text();
    recipe.ingredients = m_ingredientsField->text();
    recipe.preparation = m_preparationField->text();
    return recipe;
}
