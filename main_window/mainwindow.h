#pragma once

#include "main_window/recipeexchange.h"

#include <QMainWindow>

#include <memory>

class Desktop;
class FailureReporter;
class FindWindow;
class QAction;
class QActionGroup;
class QComboBox;
class QMenu;
class QPushButton;
class QTreeView;
class RecipeBackups;
class RecipeEditing;
class RecipeListModel;
class RecipeStore;
struct Failure;
struct Recipe;

// The window the user works from: the recipes of one category, and the commands on them.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Without backups, Restore from Backup says "Could not connect", and a damaged database has
    // none to offer. Without localBook, this computer has no book to copy into a shared one.
    MainWindow(RecipeStore &store, Desktop &desktop, RecipeBackups *backups = nullptr,
               RecipeExchange::LocalBook localBook = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    void reloadRecipeList();
    // After another program changed the recipes, or an import added many: the list as it is now,
    // with the selected recipe still selected and the list where it was scrolled to, while that
    // recipe exists.
    void followStoreChanges();
    // After a change of ours to the recipe: its row as it is now; 0 for a recipe not known.
    void followChange(qint64 id);
    void addRecipe();
    void editRecipe();
    void viewRecipe();
    void deleteRecipe();
    void duplicateRecipe();
    void restoreFromBackup();
    // "Recipe History" of the selected recipe.
    void showHistory();
    // "Deleted Recipes" of this book.
    void showDeletedRecipes();
    void showAbout();
    void showFindWindow();
    // Shows the recipe's category and selects the recipe in it, while it is the recipe the Find
    // window showed.
    void showFoundRecipe(qint64 id, const QString &shown);
    // "Recipe Book...": the book to open at the next start.
    void chooseRecipeBook();
    // The selected recipe, or the first listed, full screen to be read at the bar.
    void showServiceMode();

    // The id of the selected recipe; 0 when no row is selected.
    qint64 selectedRecipeId() const;
    // The book lets its user read the recipes but not change them: the menu commands that change
    // recipes are off. The design's buttons stay as they are, and the book's refusal is told.
    bool isBookReadOnly() const;

    static QString aboutText();
    static QString cupPictureFile();

signals:
    void bookReadOnlyChanged(bool readOnly);
    // The whole book, its history too, was put in the place of another.
    void bookReplaced();
    // Another program changed the recipes, or an import added many, and the book can be read now.
    void othersChangedRecipes();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls(QWidget *content);
    void createMenus();
    void updateSelectionCommands();
    // Turns the commands that change recipes off or on as the book allows; tells the first time
    // that it allows no changes.
    void followBookAccess();
    void showChangesInFindWindow();
    void listFailed(const Failure &failure);
    // The edit dialog started with these fields; OK adds a new recipe.
    void addRecipeFrom(const Recipe &start);
    void restoreBackup(const QString &file);
    // Switches to the recipe's category and selects it; false when no category of ours lists it.
    bool showRecipe(const Recipe &recipe);
    // Shows a window of the book's history that reload() filled, and keeps it up to date.
    template<class Window>
    void showHistoryWindow(Window *window);

    RecipeStore &m_store;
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
    QAction *m_editAction = nullptr;
    QAction *m_viewAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_duplicateAction = nullptr;
    // Every menu command that changes recipes, turned off together while the book is read-only.
    QActionGroup *m_changingCommands = nullptr;
    bool m_readOnlyTold = false;
    QAction *m_historyAction = nullptr;
    FindWindow *m_findWindow = nullptr;
    RecipeExchange *m_exchange = nullptr;
    RecipeBackups *m_backups = nullptr;
    FailureReporter *m_reporter = nullptr;
    RecipeEditing *m_editing = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
};
