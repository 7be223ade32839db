#pragma once

#include "recipe_windows/recipedialog.h"

class Desktop;
class QPushButton;

// Shows one recipe read-only, and saves or prints it as plain text.
class RecipeViewDialog : public RecipeDialog
{
    Q_OBJECT
public:
    RecipeViewDialog(const Recipe &recipe, Desktop &desktop, QWidget *parent = nullptr);

    void saveAsText();
    void print();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    QString shownText() const;

    Desktop &m_desktop;
    Recipe m_recipe;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_saveAsTextButton = nullptr;
    QPushButton *m_printButton = nullptr;
};
