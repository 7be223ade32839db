#pragma once

#include "store/recipe.h"

#include <QList>
#include <QMainWindow>

#include <optional>

class Desktop;
class FindWindow;
class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QTreeView;
class RecipeListModel;
class RecipeStore;

// The window the user works from: the recipes of one category, and the commands on them.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // A null store stands for a start-up that could not connect: every command then says so.
    MainWindow(RecipeStore *store, Desktop &desktop, QWidget *parent = nullptr);
    ~MainWindow() override;

    void reloadRecipeList();
    void addRecipe();
    void editRecipe();
    void viewRecipe();
    void deleteRecipe();
    void duplicateRecipe();
    void showAbout();
    void showFindWindow();
    // Shows the recipe's category and selects the recipe in it.
    void showRecipe(qint64 id);
    void exportRecipes();
    void importRecipes();
    void exportRecipeBook();

    // The id of the selected recipe; 0 when no row is selected.
    qint64 selectedRecipeId() const;

    QTreeView *recipeList() const { return m_recipeList; }
    RecipeListModel *recipeListModel() const { return m_recipeListModel; }
    QComboBox *categoryCombo() const { return m_categoryCombo; }
    QPushButton *newButton() const { return m_newButton; }
    QPushButton *editButton() const { return m_editButton; }
    QPushButton *viewButton() const { return m_viewButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *quitButton() const { return m_quitButton; }
    // Null until Find... is first chosen.
    FindWindow *findWindow() const { return m_findWindow; }

    static QString aboutText();
    static QString cupPictureFile();

private:
    void createControls(QWidget *content);
    void createMenus();
    void updateSelectionCommands();
    void storeNewRecipe(const Recipe &start);
    // Every recipe, category by category and by name; nothing, after telling the user, on failure.
    std::optional<QList<Recipe>> readAllRecipes();
    // False, after telling the user, when start-up could not connect to the database.
    bool storeReady();
    void reportFailure(const QString &prefix);

    RecipeStore *m_store = nullptr;
    Desktop &m_desktop;
    RecipeListModel *m_recipeListModel = nullptr;
    QTreeView *m_recipeList = nullptr;
    QComboBox *m_categoryCombo = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_viewButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_quitButton = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_recipeMenu = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_duplicateAction = nullptr;
    FindWindow *m_findWindow = nullptr;
};
