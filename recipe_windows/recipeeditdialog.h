#pragma once

#include "recipe_windows/recipedialog.h"

#include <functional>

class QComboBox;
class QPushButton;

// The dialog in which the user types a new recipe or changes one.
class RecipeEditDialog : public RecipeDialog
{
    Q_OBJECT
public:
    // Shows the recipe's fields; a category that is not one of ours shows as the first one.
    explicit RecipeEditDialog(const Recipe &recipe = {}, QWidget *parent = nullptr);

    // Called with the recipe on OK; the dialog closes only when it answers true, so that what the
    // user typed is still there to try again.
    void setSaver(std::function<bool(const Recipe &)> saver) { m_saver = std::move(saver); }
    void accept() override;
    // The recipe as the dialog shows it now, with the id it was given.
    Recipe recipe() const;

private:
    void createControls();

    Recipe m_recipe;
    std::function<bool(const Recipe &)> m_saver;
    QComboBox *m_categoryCombo = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
