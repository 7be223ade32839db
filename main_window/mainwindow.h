#pragma once

#include <QMainWindow>

class Desktop;
class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QTreeView;
class RecipeListModel;
class RecipeStore;
struct Recipe;

// The window the user works from: the recipes of one category, and the commands on them.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // A null store stands for a start-up that could not connect: every command then says so.
    MainWindow(RecipeStore *store, Desktop &desktop, QWidget *parent = nullptr);
    ~MainWindow() override;

    void reloadRecipeList();
    // After another program changed the recipes: the list as it is now, with the selected recipe
    // still selected and the list where it was scrolled to, while that recipe exists.
    void followStoreChanges();
    void addRecipe();
    void editRecipe();
    void viewRecipe();
    void deleteRecipe();
    void showAbout();
    // "Recipe Book...": the book to open at the next start.
    void chooseRecipeBook();
    // Copies the recipes of this computer's book into the shared one, skipping those it has.
    void copyLocalRecipesToSharedBook();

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

    static QString aboutText();
    static QString cupPictureFile();

private:
    void createControls(QWidget *content);
    void createMenus();
    void updateDeleteButton();
    // False, after telling the user, when start-up could not connect to the database.
    bool storeReady();
    void reportFailure(const QString &prefix);
    // Whether the edit dialog may close: false keeps it open with what the user typed.
    bool storeNewRecipe(const Recipe &recipe);
    bool storeChangedRecipe(Recipe &original, const Recipe &changed);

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
};
