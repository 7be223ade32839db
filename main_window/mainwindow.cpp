#include "main_window/mainwindow.h"

#include "main_window/recipebookdialog.h"
#include "main_window/recipelistmodel.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/resourcefolder.h"
#include "recipe_windows/recipeeditdialog.h"
#include "recipe_windows/recipeviewdialog.h"
#include "store/bookchoice.h"
#include "store/recipestore.h"
#include "store/sqliterecipestore.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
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

MainWindow::MainWindow(RecipeStore *store, Desktop &desktop, QWidget *parent)
    : QMainWindow(parent), m_store(store), m_desktop(desktop)
{
    setObjectName(QStringLiteral("mainwindow"));
    setWindowTitle(QStringLiteral("Mokkaroo"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(800, 500);
    setCentralWidget(content);
    createControls(content);
    createMenus();
    setFixedSize(sizeHint());
    move(screen()->availableGeometry().center() - rect().center());
    reloadRecipeList();
    if (m_store)
        m_store->setChangeListener([this] { followStoreChanges(); });
}

MainWindow::~MainWindow()
{
    if (m_store)
        m_store->setChangeListener({});
}

void MainWindow::createControls(QWidget *content)
{
    m_recipeListModel = new RecipeListModel(this);
    m_recipeList = place<QTreeView>(content, "coffeelistbox", {229, 58, 551, 372}, tr("Recipes"));
    m_recipeList->setModel(m_recipeListModel);
    m_recipeList->setRootIsDecorated(false);
    m_recipeList->setItemsExpandable(false);
    m_recipeList->setUniformRowHeights(true); // lets the view lay out a million rows without asking each one
    m_recipeList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_recipeList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_recipeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_recipeList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_recipeList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_recipeList->header()->setSectionsMovable(false);
    m_recipeList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(m_recipeList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::updateDeleteButton);

    m_newButton = button(content, "Newbtn", {229, 452, 80, 28}, tr("New..."));
    connect(m_newButton, &QPushButton::clicked, this, &MainWindow::addRecipe);

    m_deleteButton = button(content, "Deletebtn", {413, 452, 80, 28}, tr("Delete"));
    m_deleteButton->setEnabled(false);
    connect(m_deleteButton, &QPushButton::clicked, this, &MainWindow::deleteRecipe);

    m_categoryCombo = place<QComboBox>(content, "CategoryPopup", {13, 308, 197, 28}, tr("Category:"));
    m_categoryCombo->addItems(RecipeCategories);
    connect(m_categoryCombo, &QComboBox::currentIndexChanged, this, &MainWindow::reloadRecipeList);

    label(content, "StaticText1", {20, 276, 69, 20}, tr("Category:"), m_categoryCombo);

    m_viewButton = button(content, "Viewbtn", {700, 452, 80, 28}, tr("View"));
    connect(m_viewButton, &QPushButton::clicked, this, &MainWindow::viewRecipe);

    QLabel *cupPicture = place<QLabel>(content, "Canvas1", {20, 58, 200, 191}, tr("Coffee cup picture"));
    cupPicture->setPixmap(resourcePicture(cupPictureFile()));
    cupPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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

    chainTabOrder(
        {m_recipeList, m_newButton, m_deleteButton, m_categoryCombo, m_viewButton, m_editButton, m_quitButton});
}

void MainWindow::createMenus()
{
    // The captions' order is fixed, whatever adds items to them later.
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_fileMenu->setObjectName(QStringLiteral("FileMenu"));
    m_editMenu = menuBar()->addMenu(tr("&Edit"));
    m_editMenu->setObjectName(QStringLiteral("EditMenu"));
    m_recipeMenu = menuBar()->addMenu(tr("&Recipe"));
    m_recipeMenu->setObjectName(QStringLiteral("RecipeMenu"));
    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));

    QAction *book = menuAction(m_fileMenu, "FileRecipeBook", tr("Recipe &Book..."), QKeySequence());
    connect(book, &QAction::triggered, this, &MainWindow::chooseRecipeBook);
    QAction *copy = menuAction(m_fileMenu, "FileCopyToSharedBook",
                               tr("&Copy This Computer's Recipes to the Shared Book..."), QKeySequence());
    copy->setEnabled(m_store && m_store->isShared());
    connect(copy, &QAction::triggered, this, &MainWindow::copyLocalRecipesToSharedBook);
    m_fileMenu->addSeparator();
    QAction *quit = menuAction(m_fileMenu, "FileQuit", tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);

    QAction *add = menuAction(m_recipeMenu, "RecipeNew", tr("&New..."), QKeySequence::New);
    connect(add, &QAction::triggered, this, &MainWindow::addRecipe);
    QAction *edit = menuAction(m_recipeMenu, "RecipeEdit", tr("&Edit"), QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(edit, &QAction::triggered, this, &MainWindow::editRecipe);
    QAction *view = menuAction(m_recipeMenu, "RecipeView", tr("&View"), QKeySequence::Open);
    connect(view, &QAction::triggered, this, &MainWindow::viewRecipe);
    m_deleteAction = menuAction(m_recipeMenu, "RecipeDelete", tr("&Delete"), QKeySequence::Delete);
    m_deleteAction->setEnabled(false);
    connect(m_deleteAction, &QAction::triggered, this, &MainWindow::deleteRecipe);

    QAction *about = menuAction(help, "HelpAbout", tr("About Brewlio"), QKeySequence::HelpContents);
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);

    // Return on a row views it, as the View button does; a double-click still does nothing.
    auto *viewSelected = new QShortcut(QKeySequence(Qt::Key_Return), m_recipeList);
    viewSelected->setContext(Qt::WidgetShortcut);
    connect(viewSelected, &QShortcut::activated, this, &MainWindow::viewRecipe);
}

QString MainWindow::cupPictureFile()
{
    return QStringLiteral("Cafe-PNG-Free-Download.png");
}

QString MainWindow::aboutText()
{
    return QStringLiteral("Brewlio 1.0\nWritten by Tamsworth\nhttps://brewlio.example.org");
}

void MainWindow::showAbout()
{
    m_desktop.message(aboutText());
}

qint64 MainWindow::selectedRecipeId() const
{
    const QModelIndexList selected = m_recipeList->selectionModel()->selectedRows();
    return selected.isEmpty() ? 0 : m_recipeListModel->id(selected.first().row());
}

bool MainWindow::storeReady()
{
    if (m_store)
        return true;
    m_desktop.message(tr("Could not connect"));
    return false;
}

void MainWindow::reportFailure(const QString &prefix)
{
    if (m_store->lastFailure() == RecipeStore::Failure::Unreachable)
        m_desktop.message(tr("The shared book cannot be reached: ") + m_store->lastError());
    else
        m_desktop.message(prefix + m_store->lastError());
}

void MainWindow::reloadRecipeList()
{
    {
        RecipeListModel::Refill rows(*m_recipeListModel);
        // A list that cannot be read stays empty; the commands on it report what is wrong.
        if (m_store)
            m_store->list(m_categoryCombo->currentText(),
                          [&rows](QByteArrayView name, qint64 id) { rows.append(name, id); });
    }
    // A model reset clears the selection without telling anyone, so Delete is brought in step here.
    updateDeleteButton();
}

void MainWindow::followStoreChanges()
{
    const qint64 selected = selectedRecipeId();
    const int scrolled = m_recipeList->verticalScrollBar()->value();
    reloadRecipeList();
    if (const int row = m_recipeListModel->row(selected); selected != 0 && row >= 0)
        m_recipeList->setCurrentIndex(m_recipeListModel->index(row));
    m_recipeList->verticalScrollBar()->setValue(scrolled);
}

void MainWindow::updateDeleteButton()
{
    const bool selected = m_recipeList->selectionModel()->hasSelection();
    m_deleteButton->setEnabled(selected);
    m_deleteAction->setEnabled(selected);
}

void MainWindow::chooseRecipeBook()
{
    RecipeBookDialog dialog(BookChoice::saved(), m_desktop, this);
    if (dialog.exec() != QDialog::Accepted || dialog.book() == BookChoice::saved())
        return;
    BookChoice::save(dialog.book());
    m_desktop.message(tr("Brewlio opens this recipe book from its next start on."));
}

void MainWindow::copyLocalRecipesToSharedBook()
{
    const QString file = SqliteRecipeStore::defaultFile();
    SqliteRecipeStore local;
    QList<Recipe> recipes;
    // Opening would create a missing file.
    if (!QFileInfo::exists(file)) {
        m_desktop.message(tr("This computer has no recipe book to copy."));
        return;
    }
    if (!local.open(file) || !local.listAll([&recipes](const Recipe &recipe) { recipes << recipe; })) {
        m_desktop.message(tr("This computer's recipes could not be read: ") + local.lastError());
        return;
    }
    const std::optional<int> copied = m_store->addMissing(recipes);
    if (!copied) {
        reportFailure(tr("Nothing was copied: "));
        return;
    }
    m_desktop.message(
        tr("%1 recipes copied to the shared book; %2 were there already.").arg(*copied).arg(recipes.size() - *copied));
    reloadRecipeList();
}

void MainWindow::addRecipe()
{
    if (!storeReady())
        return;
    RecipeEditDialog dialog({}, this);
    dialog.setSaver([this](const Recipe &recipe) { return storeNewRecipe(recipe); });
    if (dialog.askForRecipe())
        reloadRecipeList();
}

bool MainWindow::storeNewRecipe(const Recipe &recipe)
{
    if (m_store->add(recipe))
        return true;
    reportFailure(tr("Error adding new recipe to database: "));
    return m_store->lastFailure() != RecipeStore::Failure::Unreachable;
}

void MainWindow::editRecipe()
{
    if (!storeReady())
        return;
    std::optional<Recipe> original = m_store->find(selectedRecipeId());
    if (!original) {
        reportFailure(tr("The expense could not be edited: "));
        return;
    }
    RecipeEditDialog dialog(*original, this);
    dialog.setSaver([this, &original](const Recipe &changed) { return storeChangedRecipe(*original, changed); });
    if (dialog.askForRecipe())
        reloadRecipeList();
}

bool MainWindow::storeChangedRecipe(Recipe &original, const Recipe &changed)
{
    while (!m_store->update(original, changed)) {
        if (m_store->lastFailure() != RecipeStore::Failure::Conflict) {
            reportFailure(tr("The recipe could not be edited: "));
            return m_store->lastFailure() != RecipeStore::Failure::Unreachable;
        }
        const std::optional<Recipe> stored = m_store->find(original.id);
        if (!stored && m_store->lastFailure() == RecipeStore::Failure::NotFound) {
            m_desktop.message(tr("The recipe was changed or deleted by another program since you opened it. "
                                 "Nothing was stored."));
            return true;
        }
        if (!stored) {
            reportFailure(tr("The recipe could not be edited: "));
            return false;
        }
        const int answer = m_desktop.choose(tr("The recipe was changed by another program since you opened it."),
                                            {tr("Keep My Version"), tr("Take the Stored Version")});
        if (answer != 0)
            return answer == 1;
        // Mine over whatever is stored now: only what I changed against it is written.
        original = *stored;
    }
    return true;
}

void MainWindow::viewRecipe()
{
    if (!storeReady())
        return;
    const std::optional<Recipe> recipe = m_store->find(selectedRecipeId());
    if (!recipe) {
        reportFailure(tr("The recipe could not be edited: "));
        return;
    }
    RecipeViewDialog window(*recipe, m_desktop, this);
    window.exec();
}

void MainWindow::deleteRecipe()
{
    if (!storeReady())
        return;
    if (!m_store->remove(selectedRecipeId())) {
        reportFailure(m_store->lastFailure() == RecipeStore::Failure::NotFound
                          ? tr("Couldn't find expense in database: ")
                          : tr("The recipe could not be deleted: "));
        return;
    }
    reloadRecipeList();
}
