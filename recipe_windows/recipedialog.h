#pragma once

#include "store/recipe.h"

#include <QDialog>

class ExactTextArea;
class QLineEdit;

// What the edit dialog and the view window share: the four fields of a recipe, each window
// placing them where its layout wants them.
class RecipeDialog : public QDialog
{
    Q_OBJECT
protected:
    explicit RecipeDialog(QWidget *parent);

    void showFields(const Recipe &recipe);
    // The recipe as the fields hold it now, with the category and id left as they are.
    Recipe fieldsOf(Recipe recipe) const;

    QLineEdit *m_nameField = nullptr;
    QLineEdit *m_yieldField = nullptr;
    ExactTextArea *m_ingredientsField = nullptr;
    ExactTextArea *m_preparationField = nullptr;
};
