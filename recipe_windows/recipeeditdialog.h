#pragma once

#include "recipe_windows/recipedialog.h"

class QComboBox;
class QPushButton;

// The dialog in which the user types a new recipe or changes one.
class RecipeEditDialog : public RecipeDialog
{
    Q_OBJECT
public:
    // Shows the recipe's fields; a category that is not one of ours shows as the first one.
    explicit RecipeEditDialog(const Recipe &recipe = {}, QWidget *parent = nullptr);

    // The recipe as the dialog shows it now, with the id it was given.
    Recipe recipe() const;

signals:
    // OK, with the recipe as typed. The dialog stays open until whoever stores the recipe accepts
    // it, so that what the user typed is still there to try again.
    void confirmed(const Recipe &recipe);

private:
    void createControls();

    Recipe m_recipe;
    QComboBox *m_categoryCombo = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
