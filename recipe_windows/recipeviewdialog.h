#pragma once

#include "recipe_windows/recipedialog.h"

#include <functional>

class Desktop;
class QPushButton;

// Shows one recipe read-only, and saves or prints it as plain text.
class RecipeViewDialog : public RecipeDialog
{
    Q_OBJECT
public:
    // isBookFile tells the recipe book's own file, which a saved text, or one printed to a file,
    // must never take the place of.
    using BookFile = std::function<bool(const QString &file)>;

    RecipeViewDialog(const Recipe &recipe, Desktop &desktop, BookFile isBookFile = {}, QWidget *parent = nullptr);

    void saveAsText();
    void print();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    QString shownText() const;
    bool isBookFile(const QString &file) const;

    Desktop &m_desktop;
    BookFile m_isBookFile;
    Recipe m_recipe;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_saveAsTextButton = nullptr;
    QPushButton *m_printButton = nullptr;
};
