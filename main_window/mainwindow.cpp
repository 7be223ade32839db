/*
 * The main window. A category combo box chooses which recipes a lazily filled RecipeListModel
 * lists in a tree view, buttons and menus act on the selected row, and the find, history,
 * deleted-recipes and service windows and the dialogs open from here. Changes come back by three
 * routes: RecipeEditing's recipesChanged and changeApplied, RecipeExchange's recipesAdded, and the
 * store's change listener. Each route reads the list again, brings the selection-dependent
 * commands in step and refreshes a visible find window. The book's read-only state is kept as the
 * enabled state of one action group and passed to history windows through bookReadOnlyChanged.
 */
#include "main_window/mainwindow.h"

#include "main_window/backupsdialog.h"
#include "main_window/deletedrecipeswindow.h"
#include "main_window/failurereporter.h"
#include "main_window/findwindow.h"
#include "main_window/historywindow.h"
#include "main_window/recipebookdialog.h"
#include "main_window/recipeediting.h"
#include "main_window/recipeexchange.h"
#include "main_window/recipelistmodel.h"
#include "platform/desktop/controls.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/resourcefolder.h"
#include "recipe_windows/categorypopup.h"
#include "recipe_windows/recipeeditdialog.h"
#include "recipe_windows/recipeviewdialog.h"
#include "recipe_windows/servicewindow.h"
#include "store/bookchoice.h"
#include "store/recipebackups.h"
#include "store/recipestore.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTreeView>

using Controls::button;
using Controls::chainTabOrder;
using Controls::label;
using Controls::menuAction;
using Controls::place;

MainWindow::MainWindow(RecipeStore &store, Desktop &desktop, RecipeBackups *backups,
                       RecipeExchange::LocalBook localBook, QWidget *parent)
    : QMainWindow(parent),
      m_store(store),
      m_desktop(desktop),
      m_backups(backups),
      m_reporter(new FailureReporter(desktop, backups, this)),
      m_editing(new RecipeEditing(store, desktop, *m_reporter, this))
{
    setObjectName(QStringLiteral("mainwindow"));
    setWindowTitle(QStringLiteral("Mokkaroo"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(800, 500);
    setCentralWidget(content);
    // Made in the body, after m_reporter, because it takes the reporter by reference.
    m_exchange = new RecipeExchange(m_store, m_desktop, *m_reporter, std::move(localBook), this);
    connect(m_exchange, &RecipeExchange::recipesAdded, this, &MainWindow::followStoreChanges);
    connect(m_reporter, &FailureReporter::restoreChosen, this, &MainWindow::restoreBackup);
    // Changes made through RecipeEditing go to followChange. An applied change hands its recipe to
    // showRecipe, which switches to the recipe's category and makes it current.
    connect(m_editing, &RecipeEditing::recipesChanged, this, &MainWindow::followChange);
    connect(m_editing, &RecipeEditing::changeApplied, this, &MainWindow::showRecipe);
    // Controls first, because createMenus attaches the Return shortcut to m_recipeList. Menus
    // before the first read, because updateSelectionCommands enables the menu's actions.
    createControls(content);
    createMenus();
    // Sized after the menu bar exists, so its height counts in the fixed size.
    setFixedSize(sizeHint());
    // Centred on the screen's available area.
    move(screen()->availableGeometry().center() - rect().center());
    // m_backups may be null when there are no backups, and every use of it below is guarded or
    // checked.
    if (m_backups) {
        connect(m_backups, &RecipeBackups::failed, this, [this](const QString &message) {
            m_desktop.message(tr("The recipes could not be backed up: %1").arg(message));
        });
        connect(m_backups, &RecipeBackups::damaged, m_reporter, &FailureReporter::tellDamage);
    }
    // The first read of the list. The combo's filling in createControls happened before its signal
    // was connected, so it did not trigger a read.
    reloadRecipeList();
    // m_changingCommands starts enabled, so a book that is read-only from the start turns the
    // commands off here and says so once.
    followBookAccess();
    // Set last, so no store change calls into a window that is only half built. The destructor
    // removes it again.
    m_store.setChangeListener([this] { followStoreChanges(); });
}

MainWindow::~MainWindow()
{
    // Cleared so the store cannot call followStoreChanges on a destroyed window.
    m_store.setChangeListener({});
}

void MainWindow::createControls(QWidget *content)
{
    m_recipeListModel = new RecipeListModel(this);
    m_recipeList = place<QTreeView>(content, "coffeelistbox", {229, 58, 551, 372}, tr("Recipes"));
    // Connected before the view is: the view would make a neighbour current, and selected, in the
    // place of a row that goes away, and Delete would then take a recipe the user never chose.
    connect(m_recipeListModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                // Only a removal that takes the current row clears the selection. Removals
                // elsewhere keep it.
                const int current = m_recipeList->currentIndex().row();
                if (current >= first && current <= last)
                    m_recipeList->selectionModel()->clear();
            });
    m_recipeList->setModel(m_recipeListModel);
    connect(m_recipeListModel, &RecipeListModel::readFailed, this, &MainWindow::listFailed);
    // Lets eventFilter see End, Down and PageDown before the view handles them.
    m_recipeList->installEventFilter(this);
    QScrollBar *scrollBar = m_recipeList->verticalScrollBar();
    // More rows are wanted while the view is within one page of the bottom. With maximum 1000 and
    // pageStep 100, any value from 900 up asks for more.
    m_recipeListModel->setMoreWanted(
        [scrollBar] { return scrollBar->maximum() - scrollBar->value() <= scrollBar->pageStep(); });
    // The scroll bar's thumb let go at the bottom means the list's end, as it did with every row read;
    // being asked, the list tries again a read that failed.
    connect(scrollBar, &QScrollBar::sliderReleased, this, [this, scrollBar] {
        // Only a release at the very bottom reads everything. scrollToBottom then follows the
        // maximum that the added rows push down.
        if (scrollBar->value() == scrollBar->maximum()) {
            m_recipeListModel->fetchAll();
            m_recipeList->scrollToBottom();
        }
    });
    m_recipeList->setRootIsDecorated(false);
    m_recipeList->setItemsExpandable(false);
    m_recipeList->setUniformRowHeights(true); // lets the view lay out a million rows without asking each one
    m_recipeList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_recipeList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_recipeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_recipeList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_recipeList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_recipeList->header()->setSectionsMovable(false);
    // The single column stretches over the whole width, and the horizontal scroll bar is off.
    m_recipeList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(m_recipeList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::updateSelectionCommands);

    m_newButton = button(content, "Newbtn", {229, 452, 80, 28}, tr("New..."));
    connect(m_newButton, &QPushButton::clicked, this, &MainWindow::addRecipe);

    m_deleteButton = button(content, "Deletebtn", {413, 452, 80, 28}, tr("Delete"));
    // Only Delete among the buttons follows the selection. New, Edit and View stay enabled.
    m_deleteButton->setEnabled(false);
    connect(m_deleteButton, &QPushButton::clicked, this, &MainWindow::deleteRecipe);

    m_categoryCombo = place<QComboBox>(content, "CategoryPopup", {13, 308, 197, 28}, tr("Category:"));
    addCategories(m_categoryCombo);
    // Connected after addCategories, so filling the combo triggers no reads. Its current item's
    // data is the category the list reads.
    connect(m_categoryCombo, &QComboBox::currentIndexChanged, this, &MainWindow::reloadRecipeList);

    label(content, "StaticText1", {20, 276, 69, 20}, tr("Category:"), m_categoryCombo);

    m_viewButton = button(content, "Viewbtn", {700, 452, 80, 28}, tr("View"));
    connect(m_viewButton, &QPushButton::clicked, this, &MainWindow::viewRecipe);

    QLabel *cupPicture = place<QLabel>(content, "Canvas1", {20, 58, 200, 191}, tr("Coffee cup picture"));
    cupPicture->setPixmap(resourcePicture(cupPictureFile()));
    cupPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture takes no focus and so is left out of tabbing.
    cupPicture->setFocusPolicy(Qt::NoFocus);

    m_editButton = button(content, "Editbtn", {321, 452, 80, 28}, tr("Edit"));
    connect(m_editButton, &QPushButton::clicked, this, &MainWindow::editRecipe);

    QLabel *titleLabel = label(content, "Label1", {229, 0, 551, 54}, QStringLiteral("Mokkaroo"));
    QFont titleFont = titleLabel->font();
    titleFont.setPointSize(24);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    titleLabel->setFont(titleFont);
    titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    m_quitButton = button(content, "PushButton1", {20, 452, 80, 26}, tr("Quit"));
    connect(m_quitButton, &QPushButton::clicked, qApp, &QCoreApplication::quit);

    // Tab moves from the list through the buttons and combo in this order.
    chainTabOrder(
        {m_recipeList, m_newButton, m_deleteButton, m_categoryCombo, m_viewButton, m_editButton, m_quitButton});
}

void MainWindow::createMenus()
{
    // The captions' order is fixed, whatever adds items to them later.
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_fileMenu->setObjectName(QStringLiteral("FileMenu"));
    m_editMenu = menuBar()->addMenu(tr("&Edit", "menu bar"));
    m_editMenu->setObjectName(QStringLiteral("EditMenu"));
    m_recipeMenu = menuBar()->addMenu(tr("&Recipe"));
    m_recipeMenu->setObjectName(QStringLiteral("RecipeMenu"));
    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    // A command's own state, such as Edit's need of a selection, is kept apart from the group's.
    m_changingCommands = new QActionGroup(this);
    // No exclusion: the group only turns all its commands on and off together and checks none of
    // them.
    m_changingCommands->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);

    QAction *book = menuAction(m_fileMenu, "FileRecipeBook", tr("Recipe &Book..."), QKeySequence());
    connect(book, &QAction::triggered, this, &MainWindow::chooseRecipeBook);
    QAction *copy = menuAction(m_fileMenu, "FileCopyToSharedBook",
                               tr("&Copy This Computer's Recipes to the Shared Book..."), QKeySequence());
    // Copying to the shared book makes sense only when the store is shared.
    copy->setEnabled(m_store.isShared());
    connect(copy, &QAction::triggered, m_exchange, &RecipeExchange::copyLocalRecipesToSharedBook);
    connect(menuAction(m_fileMenu, "FileExportRecipes", tr("&Export Recipes..."), {}), &QAction::triggered, m_exchange,
            &RecipeExchange::exportRecipes);
    QAction *import = menuAction(m_fileMenu, "FileImportRecipes", tr("&Import Recipes..."), {});
    connect(import, &QAction::triggered, m_exchange, &RecipeExchange::importRecipes);
    connect(menuAction(m_fileMenu, "FileExportBook", tr("Export Recipe Book as &PDF..."), {}), &QAction::triggered,
            m_exchange, &RecipeExchange::exportRecipeBook);
    QAction *restore = menuAction(m_fileMenu, "FileRestore", tr("Restore from Backup..."), QKeySequence());
    connect(restore, &QAction::triggered, this, &MainWindow::restoreFromBackup);
    QAction *deleted = menuAction(m_fileMenu, "FileDeletedRecipes", tr("Deleted Recipes..."), QKeySequence());
    connect(deleted, &QAction::triggered, this, &MainWindow::showDeletedRecipes);
    m_fileMenu->addSeparator();
    QAction *quit = menuAction(m_fileMenu, "FileQuit", tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);

    // RecipeEditing makes the undo and redo actions. Only their names and shortcuts are set here.
    m_undoAction = m_editing->createUndoAction(this);
    m_undoAction->setObjectName(QStringLiteral("EditUndo"));
    m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redoAction = m_editing->createRedoAction(this);
    m_redoAction->setObjectName(QStringLiteral("EditRedo"));
    m_redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    m_editMenu->addActions({m_undoAction, m_redoAction});

    m_editMenu->addSeparator();
    QAction *find = menuAction(m_editMenu, "EditFind", tr("&Find..."), QKeySequence::Find);
    connect(find, &QAction::triggered, this, &MainWindow::showFindWindow);

    QAction *add = menuAction(m_recipeMenu, "RecipeNew", tr("&New..."), QKeySequence::New);
    connect(add, &QAction::triggered, this, &MainWindow::addRecipe);
    // Unlike the buttons, the menu offers only what a selection makes possible.
    m_editAction = menuAction(m_recipeMenu, "RecipeEdit", tr("&Edit"), QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(m_editAction, &QAction::triggered, this, &MainWindow::editRecipe);
    m_viewAction = menuAction(m_recipeMenu, "RecipeView", tr("&View"), QKeySequence::Open);
    connect(m_viewAction, &QAction::triggered, this, &MainWindow::viewRecipe);
    m_duplicateAction
        = menuAction(m_recipeMenu, "RecipeDuplicate", tr("D&uplicate"), QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(m_duplicateAction, &QAction::triggered, this, &MainWindow::duplicateRecipe);
    m_deleteAction = menuAction(m_recipeMenu, "RecipeDelete", tr("&Delete"), QKeySequence::Delete);
    connect(m_deleteAction, &QAction::triggered, this, &MainWindow::deleteRecipe);
    m_recipeMenu->addSeparator();
    QAction *service = menuAction(m_recipeMenu, "RecipeServiceMode", tr("Service Mode"), QKeySequence(Qt::Key_F11));
    connect(service, &QAction::triggered, this, &MainWindow::showServiceMode);
    // These are the commands that change recipes. View, Find, History, Service Mode, the exports
    // and the backup commands stay outside the group, so a read-only book still offers them.
    for (QAction *changing :
         {copy, import, m_undoAction, m_redoAction, add, m_editAction, m_duplicateAction, m_deleteAction})
        m_changingCommands->addAction(changing);
    m_historyAction = menuAction(m_recipeMenu, "RecipeHistory", tr("History..."), QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(m_historyAction, &QAction::triggered, this, &MainWindow::showHistory);

    QAction *about = menuAction(help, "HelpAbout", tr("About Brewlio"), QKeySequence::HelpContents);
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);

    // Return on a row views it, as the View button does; a double-click still does nothing.
    auto *viewSelected = new QShortcut(QKeySequence(Qt::Key_Return), m_recipeList);
    // Active only while the list has focus.
    viewSelected->setContext(Qt::WidgetShortcut);
    connect(viewSelected, &QShortcut::activated, this, &MainWindow::viewRecipe);
}

QString MainWindow::cupPictureFile()
{
    return QStringLiteral("Cafe-PNG-Free-Download.png");
}

QString MainWindow::aboutText()
{
    return tr("Brewlio 1.0\nWritten by Tamsworth\nhttps://brewlio.example.org");
}

void MainWindow::showAbout()
{
    m_desktop.message(aboutText());
}

qint64 MainWindow::selectedRecipeId() const
{
    // 0 when nothing is selected, and the commands below receive that 0.
    const QModelIndexList selected = m_recipeList->selectionModel()->selectedRows();
    return selected.isEmpty() ? 0 : m_recipeListModel->id(selected.first().row());
}

void MainWindow::restoreFromBackup()
{
    // Without a backups object there is nothing to list or restore.
    if (!m_backups) {
        m_desktop.message(tr("Could not connect"));
        return;
    }
    BackupsDialog dialog(m_backups->list(), this);
    // Empty when the user cancels the dialog.
    const std::optional<RecipeBackups::Backup> backup = dialog.askForBackup();
    if (!backup)
        return;
    // Confirmation shows the backup's recipe count and when it was taken.
    if (m_desktop.question(tr("Replace all recipes with the %1 recipes of the backup of %2? A copy of the recipes as "
                              "they are now is kept beside them.")
                               .arg(backup->recipes)
                               .arg(FailureReporter::takenText(backup->taken))))
        restoreBackup(backup->file);
}

void MainWindow::restoreBackup(const QString &file)
{
    // Gives the path where the replaced recipes were kept, or nothing with lastError explaining
    // why.
    const std::optional<QString> kept = m_backups->restore(file);
    if (!kept) {
        m_desktop.message(tr("The backup could not be restored: %1").arg(m_backups->lastError()));
        return;
    }
    // After the book is replaced, m_editing is cleared, the reporter forgets the damage it told
    // of, the list is read again, and bookReplaced makes open history and deleted-recipes windows
    // reload.
    m_editing->clear();
    m_reporter->forgetDamage();
    reloadRecipeList();
    emit bookReplaced();
    m_desktop.message(
        tr("The backup was restored; the recipes it replaced are kept in %1.").arg(QDir::toNativeSeparators(*kept)));
}

void MainWindow::reloadRecipeList()
{
    // A model reset on the chosen category's recipes, followed by the selection commands and the
    // find window.
    m_recipeListModel->listCategory(m_store, m_categoryCombo->currentData().toString());
    // A model reset clears the selection without telling anyone, so Delete is brought in step here.
    updateSelectionCommands();
    showChangesInFindWindow();
}

void MainWindow::followStoreChanges()
{
    // Called after each new connection, which is when the book says again what it allows.
    followBookAccess();
    // The list is read again in its current category, then the commands follow its now empty
    // selection.
    m_recipeListModel->readAgain();
    updateSelectionCommands();
    showChangesInFindWindow();
    // While the book is away a read would wait for it; the connection made again calls here anew.
    if (m_store.reachableNow())
        emit othersChangedRecipes();
}

void MainWindow::followChange(qint64 id)
{
    // An id of 0 reads the whole list again, while any other id reads only that recipe's row.
    if (id == 0)
        m_recipeListModel->readAgain();
    else
        m_recipeListModel->followRecipe(id);
    // As when the whole list was read again: the change leaves nothing selected, nor current.
    m_recipeList->selectionModel()->clear();
    updateSelectionCommands();
    showChangesInFindWindow();
}

void MainWindow::showChangesInFindWindow()
{
    // Whatever changed the recipes, Find's results show them as they are now.
    if (m_findWindow && m_findWindow->isVisible())
        m_findWindow->search();
}

void MainWindow::listFailed(const Failure &failure)
{
    // A list that cannot be read stays as it is; the commands on it report what is wrong.
    if (failure.kind != Failure::Damaged)
        return;
    // The rows before the damage would pass for all of them.
    m_recipeListModel->clear();
    updateSelectionCommands();
    // Said once; the commands say it again when they are refused.
    if (!m_reporter->damageTold())
        m_reporter->tellDamage(failure.reason);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // End and Ctrl+End go to the list's last recipe, not to the last one read so far.
    if (watched == m_recipeList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int current = m_recipeList->currentIndex().row();
        if (key == Qt::Key_End) {
            m_recipeListModel->fetchAll();
            // Without a current row the view would go to the first one.
            if (current < 0 && m_recipeListModel->rowCount() > 0)
                m_recipeList->setCurrentIndex(m_recipeListModel->index(m_recipeListModel->rowCount() - 1));
        } else if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && current >= 0
                   && current == m_recipeListModel->rowCount() - 1) {
            // The view has no row to move to; a read it would not try again is tried, being asked for.
            m_recipeListModel->fetchThroughRow(current + 1);
        }
    }
    // The key is never swallowed. The view handles it after the rows are read, so it moves onto
    // them.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::updateSelectionCommands()
{
    const bool selected = m_recipeList->selectionModel()->hasSelection();
    m_deleteButton->setEnabled(selected);
    // Each command needing a row follows whether one is selected. The group's state still applies
    // on top for those in it.
    for (QAction *action : {m_editAction, m_viewAction, m_duplicateAction, m_deleteAction, m_historyAction})
        action->setEnabled(selected);
}

bool MainWindow::isBookReadOnly() const
{
    // The group's enabled state is the record of whether the book is read-only. It starts enabled,
    // meaning writable.
    return !m_changingCommands->isEnabled();
}

void MainWindow::followBookAccess()
{
    const bool readOnly = m_store.isReadOnly();
    // Nothing changes and nothing is told when the access is as already recorded.
    if (readOnly == isBookReadOnly())
        return;
    m_changingCommands->setEnabled(!readOnly);
    emit bookReadOnlyChanged(readOnly);
    // The message is shown only once per window, however often the access changes.
    if (readOnly && !m_readOnlyTold) {
        m_readOnlyTold = true;
        m_desktop.message(tr("The shared book lets this user read the recipes but not change them, so the commands "
                             "that change recipes are turned off."));
    }
}

void MainWindow::chooseRecipeBook()
{
    RecipeBookDialog dialog(BookChoice::saved(), m_desktop, this);
    // A cancelled dialog, or the same book chosen again, changes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.book() == BookChoice::saved())
        return;
    if (!BookChoice::save(dialog.book())) {
        m_desktop.message(tr("The recipe book could not be kept for the next start: the settings file %1 cannot be "
                             "written.")
                              .arg(QDir::toNativeSeparators(BookChoice::settingsFile())));
        return;
    }
    // Only the saved choice changes. The store this window uses stays the same until the next
    // start.
    m_desktop.message(tr("Brewlio opens this recipe book from its next start on."));
}

void MainWindow::addRecipe()
{
    // Opens the editor only when the reporter finds the store ready.
    if (m_reporter->ready(m_store))
        addRecipeFrom({});
}

void MainWindow::duplicateRecipe()
{
    const Outcome<Recipe> original = m_store.find(selectedRecipeId());
    if (!original) {
        m_reporter->tell(tr("The recipe could not be duplicated: %1"), original.failure());
        return;
    }
    Recipe copy = *original;
    // The id is cleared to 0, the value used elsewhere for no recipe, and " (copy)" is appended to
    // the name.
    copy.id = 0;
    copy.name += tr(" (copy)");
    addRecipeFrom(copy);
}

void MainWindow::addRecipeFrom(const Recipe &start)
{
    RecipeEditDialog dialog(start, this);
    // The dialog closes only when the add succeeds. A refused add leaves it open with the user's
    // input.
    connect(&dialog, &RecipeEditDialog::confirmed, this, [this, &dialog](const Recipe &recipe) {
        if (m_editing->add(recipe))
            dialog.accept();
    });
    dialog.exec();
}

void MainWindow::editRecipe()
{
    const std::shared_ptr<const StoredRecipe> opened = m_editing->open(selectedRecipeId());
    // A null result ends the command with no editor opened.
    if (!opened)
        return;
    RecipeEditDialog dialog(opened->recipe, this);
    // The opened recipe is passed as the base of the edit along with the changed one. References
    // to locals stay valid because exec blocks until the dialog closes.
    connect(&dialog, &RecipeEditDialog::confirmed, this, [this, &dialog, &opened](const Recipe &changed) {
        if (m_editing->edit(opened->recipe, changed))
            dialog.accept();
    });
    dialog.exec();
}

void MainWindow::viewRecipe()
{
    const Outcome<Recipe> recipe = m_store.find(selectedRecipeId());
    if (!recipe) {
        m_reporter->tell(tr("The recipe could not be edited: %1"), recipe.failure());
        return;
    }
    RecipeViewDialog window(
        *recipe, m_desktop, [this](const QString &file) { return m_store.isKeptIn(file); }, this);
    window.exec();
}

void MainWindow::deleteRecipe()
{
    m_editing->remove(selectedRecipeId());
}

void MainWindow::showFindWindow()
{
    if (!m_reporter->ready(m_store))
        return;
    // Made once and kept when closed, then shown again on later calls.
    if (!m_findWindow) {
        m_findWindow = new FindWindow(m_store, *m_reporter, this);
        connect(m_findWindow, &FindWindow::recipeChosen, this, &MainWindow::showFoundRecipe);
        // Over the main window, as the dialogs open; a window of its own is otherwise placed in a corner.
        m_findWindow->move(frameGeometry().center() - m_findWindow->rect().center());
    } else if (m_findWindow->isHidden()) {
        // Closed, it followed no change: its results would lead to recipes changed or gone since.
        m_findWindow->search();
    }
    m_findWindow->show();
    m_findWindow->raise();
    m_findWindow->activateWindow();
    // Focus and select-all let the next typing replace the previous term.
    m_findWindow->searchField()->setFocus();
    m_findWindow->searchField()->selectAll();
}

void MainWindow::showFoundRecipe(qint64 id, const QString &shown)
{
    const Outcome<Recipe> recipe = m_store.find(id);
    // NotFound with no reason means the recipe is gone. NotFound with a reason is reported like
    // any other failure.
    const bool gone = recipe.failedWith(Failure::NotFound) && recipe.failure().reason.isEmpty();
    if (!recipe && !gone) {
        m_reporter->tell(tr("The recipe could not be shown: %1"), recipe.failure());
        return;
    }
    // A found recipe whose text differs from what its result showed is not shown, so a result
    // never leads to a recipe other than the one it listed.
    if (gone || FindWindow::resultText(*recipe) != shown) {
        m_desktop.message(gone ? tr("The recipe could not be shown: another program deleted it since it was found.")
                               : tr("The recipe could not be shown: another program changed or replaced it since it "
                                    "was found."));
        // The results as the recipes are now.
        m_findWindow->search();
        return;
    }
    // showRecipe is false when the list holds no row for the recipe.
    if (!showRecipe(*recipe)) {
        // Listed under a category of another program's, which this window does not show.
        m_desktop.beep();
        return;
    }
    // The main window comes forward with the list focused on the recipe.
    activateWindow();
    m_recipeList->setFocus();
}

bool MainWindow::showRecipe(const Recipe &recipe)
{
    // The recipe's index in RecipeCategories is used as the combo's index. -1 for a category not
    // in it means no switch.
    const int category = int(RecipeCategories.indexOf(recipe.category));
    const bool switched = category >= 0 && category != m_categoryCombo->currentIndex();
    // Switching triggers reloadRecipeList, which already refreshes the find window. So only the
    // no-switch path refreshes it below.
    if (switched)
        m_categoryCombo->setCurrentIndex(category);
    // The recipe's row is read again either way: the recipe may have come since it was last read.
    const bool listed = m_recipeListModel->followRecipe(recipe.id);
    m_recipeList->selectionModel()->clear();
    if (!switched)
        showChangesInFindWindow();
    // Rows are read through the recipe's, so row() can find it even far down a lazily read list.
    if (listed)
        m_recipeListModel->fetchThrough(recipe.id);
    const int row = m_recipeListModel->row(recipe.id);
    if (row < 0) {
        // The selection was just cleared, so the commands are brought in step before reporting
        // failure.
        updateSelectionCommands();
        return false;
    }
    const QModelIndex index = m_recipeListModel->index(row);
    // Under single selection, making the row current also selects it, which enables the selection
    // commands.
    m_recipeList->setCurrentIndex(index);
    m_recipeList->scrollTo(index);
    return true;
}

void MainWindow::showServiceMode()
{
    if (!m_reporter->ready(m_store))
        return;
    // The selected recipe, else the first listed; 0 means the category lists none.
    const qint64 id = selectedRecipeId() != 0 ? selectedRecipeId() : m_recipeListModel->id(0);
    if (id == 0) {
        m_desktop.message(tr("This category lists no recipe to show in service mode."));
        return;
    }
    // The callback steps through the list from a recipe. With from at row 10 and places 1, rows
    // through 11 are read and row 11's id is returned. It returns 0 when from is not listed.
    auto *service = new ServiceWindow(
        m_store, m_desktop, id,
        [this](qint64 from, int places) {
            // The list holds only the rows it has shown so far; reading more may read those again.
            if (const int before = m_recipeListModel->row(from); before >= 0)
                m_recipeListModel->fetchThroughRow(before + places);
            // The row is looked up again after the fetch, which may have read rows again.
            const int row = m_recipeListModel->row(from);
            return row < 0 ? 0 : m_recipeListModel->id(row + places);
        },
        this);
    // On leaving service mode, the last recipe shown becomes current in the list when it is
    // listed.
    connect(service, &ServiceWindow::left, this, [this](qint64 shown) {
        if (const int row = m_recipeListModel->row(shown); row >= 0) {
            m_recipeList->setCurrentIndex(m_recipeListModel->index(row));
            m_recipeList->scrollTo(m_recipeListModel->index(row));
        }
        activateWindow();
    });
    service->showFullScreen();
}

void MainWindow::showHistory()
{
    // Opened for the selected recipe's id.
    auto *window = new HistoryWindow(m_store, *m_reporter, selectedRecipeId(), this);
    connect(window, &HistoryWindow::restoreChosen, this, [this](const RecipeStore::StoredRow &version) {
        // A restored version is shown in the list, switching category if needed.
        if (const std::optional<Recipe> restored = m_editing->restoreVersion(version))
            showRecipe(*restored);
    });
    showHistoryWindow(window);
}

void MainWindow::showDeletedRecipes()
{
    if (!m_reporter->ready(m_store))
        return;
    auto *window = new DeletedRecipesWindow(m_store, *m_reporter, this);
    connect(window, &DeletedRecipesWindow::restoreChosen, this, [this](const RecipeStore::StoredRow &deleted) {
        // A recipe brought back from the deleted ones is shown in the list the same way.
        if (const std::optional<Recipe> restored = m_editing->restoreDeleted(deleted))
            showRecipe(*restored);
    });
    showHistoryWindow(window);
}

template<class Window>
void MainWindow::showHistoryWindow(Window *window)
{
    // Closing the window deletes it, and its connections go with it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The access is set before the first read, so the restore button starts right.
    window->setReadOnly(isBookReadOnly());
    connect(this, &MainWindow::bookReadOnlyChanged, window, &Window::setReadOnly);
    // A history that cannot be read deletes the window before it is ever shown. The reason has
    // already been told.
    if (!window->reload()) {
        delete window;
        return;
    }
    // Every change, and every step back and forth, is a new version; an import's are followed as
    // another program's are.
    connect(m_editing, &RecipeEditing::recipesChanged, window, &Window::reload);
    connect(m_editing, &RecipeEditing::changeApplied, window, &Window::reload);
    connect(this, &MainWindow::bookReplaced, window, &Window::reload);
    // Changes by others keep the chosen version through follow. The window's own changes reload to
    // the newest.
    connect(this, &MainWindow::othersChangedRecipes, window, &Window::follow);
    // Centred over the main window.
    window->move(frameGeometry().center() - window->rect().center());
    window->show();
    window->activateWindow();
}
