/*
 * Each property reads or writes its field directly, so the derived window must create the fields
 * before any is used. EditExpense blocks in exec until the dialog ends and returns mAccepted, not
 * exec's result.
 */
#include "recipe_windows/recipewindow.h"

#include "recipe_windows/exacttextarea.h"

#include <QLineEdit>

RecipeWindow::RecipeWindow(QWidget *parent) : QDialog(parent)
{
}

QString RecipeWindow::Preparation() const
{
    return m_preparationField->text();
}

void RecipeWindow::setPreparation(const QString &text)
{
    m_preparationField->setText(text);
}

QString RecipeWindow::Ingredients() const
{
    return m_IngredientsField->text();
}

void RecipeWindow::setIngredients(const QString &text)
{
    m_IngredientsField->setText(text);
}

QString RecipeWindow::Name() const
{
    return m_NameField->text();
}

void RecipeWindow::setName(const QString &text)
{
    m_NameField->setText(text);
}

QString RecipeWindow::Yield() const
{
    return m_YieldField->text();
}

void RecipeWindow::setYield(const QString &text)
{
    m_YieldField->setText(text);
}

bool RecipeWindow::EditExpense()
{
    exec();
    return mAccepted;
}
