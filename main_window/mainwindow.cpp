#include "main_window/mainwindow.h"

#include "main_window/recipelistmodel.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/resourcefolder.h"
#include "platform/sqlitedatabase.h"
#include "recipe_windows/editwindow.h"
#include "recipe_windows/viewwindow.h"
#include "store/db.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

using Controls::button;
using Controls::chainTabOrder;
using Controls::label;
using Controls::place;

mainwindow::mainwindow(Desktop &desktop, QWidget *parent) : QMainWindow(parent), m_desktop(desktop)
{
    Layout();
    CreateControls();
    AddMenuHandlers();
    setFixedSize(sizeHint());
    move(screen()->availableGeometry().center() - rect().center());
    Event_Open();
}

mainwindow::~mainwindow() = default;

void mainwindow::Layout()
{
    setObjectName(QStringLiteral("mainwindow"));
    setWindowTitle(QStringLiteral("Mokkaroo"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(800, 500);
    setCentralWidget(content);
}

void mainwindow::CreateControls()
{
    QWidget *content = centralWidget();

    m_recipes = new RecipeListModel(this);
    m_coffeelistbox = place<QTreeView>(content, "coffeelistbox", {229, 58, 551, 372}, QStringLiteral("Recipes"));
    m_coffeelistbox->setModel(m_recipes);
    m_coffeelistbox->setRootIsDecorated(false);
    m_coffeelistbox->setItemsExpandable(false);
    m_coffeelistbox->setUniformRowHeights(true); // lets the view lay out a million rows without asking each one
    m_coffeelistbox->setSelectionMode(QAbstractItemView::SingleSelection);
    m_coffeelistbox->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_coffeelistbox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_coffeelistbox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_coffeelistbox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_coffeelistbox->header()->setStretchLastSection(false);
    m_coffeelistbox->header()->setSectionsMovable(false);
    for (int column = 1; column < RecipeListModel::DeclaredColumns; ++column)
        m_coffeelistbox->setColumnHidden(column, true);
    m_coffeelistbox->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(m_coffeelistbox, &QTreeView::doubleClicked, this, &mainwindow::coffeelistbox_DoubleClick);
    connect(m_coffeelistbox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &mainwindow::coffeelistbox_Change);

    m_Newbtn = button(content, "Newbtn", {229, 452, 80, 28}, QStringLiteral("New..."));
    connect(m_Newbtn, &QPushButton::clicked, this, &mainwindow::Newbtn_Action);

    m_Deletebtn = button(content, "Deletebtn", {413, 452, 80, 28}, QStringLiteral("Delete"));
    m_Deletebtn->setEnabled(false);
    connect(m_Deletebtn, &QPushButton::clicked, this, &mainwindow::Deletebtn_Action);

    m_CategoryPopup = place<QComboBox>(content, "CategoryPopup", {13, 308, 197, 28}, QStringLiteral("Category:"));
    m_CategoryPopup->addItems({QStringLiteral("Non-Alcoholic"), QStringLiteral("Alcoholic")});
    m_CategoryPopup->setCurrentIndex(0);
    connect(m_CategoryPopup, &QComboBox::currentIndexChanged, this, &mainwindow::CategoryPopup_Change);

    m_StaticText1 = label(content, "StaticText1", {20, 276, 69, 20}, QStringLiteral("Category:"), m_CategoryPopup);

    m_Viewbtn = button(content, "Viewbtn", {700, 452, 80, 28}, QStringLiteral("View"));
    connect(m_Viewbtn, &QPushButton::clicked, this, &mainwindow::Viewbtn_Action);

    m_Canvas1 = place<QLabel>(content, "Canvas1", {20, 58, 200, 191}, QStringLiteral("Coffee cup picture"));
    m_Canvas1->setPixmap(CafePNGFreeDownload());
    m_Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_Canvas1->setFocusPolicy(Qt::NoFocus);

    m_Editbtn = button(content, "Editbtn", {321, 452, 80, 28}, QStringLiteral("Edit"));
    connect(m_Editbtn, &QPushButton::clicked, this, &mainwindow::Editbtn_Action);

    m_Label1 = label(content, "Label1", {229, 0, 551, 54}, QStringLiteral("Mokkaroo"));
    QFont titleFont = m_Label1->font();
    titleFont.setPointSize(24);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    m_Label1->setFont(titleFont);
    m_Label1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    m_PushButton1 = button(content, "PushButton1", {20, 452, 80, 26}, QStringLiteral("Quit"));
    connect(m_PushButton1, &QPushButton::clicked, this, &mainwindow::PushButton1_Action);

    chainTabOrder({m_coffeelistbox, m_Newbtn, m_Deletebtn, m_CategoryPopup, m_Viewbtn, m_Editbtn, m_PushButton1});
}

void mainwindow::AddMenuHandlers()
{
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction *about = help->addAction(QStringLiteral("About Brewlio"));
    about->setObjectName(QStringLiteral("HelpAbout"));
    connect(about, &QAction::triggered, this, &mainwindow::_HelpAbout_Action);
}

void mainwindow::Event_Open()
{
    repopulatecoffeelistbox();
}

QPixmap mainwindow::CafePNGFreeDownload()
{
    static QPixmap picture;
    if (picture.isNull())
        picture = resourcePicture(CafePNGFreeDownloadFile());
    return picture;
}

QString mainwindow::CafePNGFreeDownloadFile()
{
    return QStringLiteral("Cafe-PNG-Free-Download.png");
}

QString mainwindow::aboutText()
{
    return QStringLiteral("Brewlio 1.0\nWritten by Tamsworth\nhttps://brewlio.example.org");
}

bool mainwindow::_HelpAbout_Action()
{
    m_desktop.message(aboutText());
    return true;
}

void mainwindow::PushButton1_Action()
{
    QCoreApplication::exit(0);
}

qint64 mainwindow::selectedRecipeId() const
{
    const QModelIndexList selected = m_coffeelistbox->selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? -1 : selected.first().row();
    return m_recipes->id(row);
}

bool mainwindow::databaseReady()
{
    if (DB::RecipesDB)
        return true;
    m_desktop.message(QStringLiteral("Could not connect"));
    return false;
}

void mainwindow::repopulatecoffeelistbox()
{
    {
        RecipeListModel::Refill rows(*m_recipes);
        const auto records = DB::RecipesDB
            ? DB::RecipesDB->select(QStringLiteral("SELECT name,category,id FROM Items")
                                    + QStringLiteral(" WHERE category='") + m_CategoryPopup->currentText()
                                    + QStringLiteral("'"))
            : nullptr;
        if (records) {
            const int name = records->columnIndex(QStringLiteral("name"));
            const int id = records->columnIndex(QStringLiteral("id"));
            for (; !records->eof(); records->moveNext())
                rows.append(records->utf8(name), records->integer(id));
        }
    }
    // A model reset clears the selection without telling anyone, so Delete is brought in step here.
    coffeelistbox_Change();
}

void mainwindow::coffeelistbox_DoubleClick()
{
}

void mainwindow::coffeelistbox_Change()
{
    m_Deletebtn->setEnabled(m_coffeelistbox->selectionModel()->hasSelection());
}

void mainwindow::CategoryPopup_Change()
{
    repopulatecoffeelistbox();
}

void mainwindow::Newbtn_Action()
{
    NewExpense();
}

void mainwindow::Editbtn_Action()
{
    EditRecipe(selectedRecipeId());
}

void mainwindow::Viewbtn_Action()
{
    ViewRecipe(selectedRecipeId());
}

void mainwindow::Deletebtn_Action()
{
    DeleteRecipe(selectedRecipeId());
}

void mainwindow::NewExpense()
{
    if (!databaseReady())
        return;
    editWindow dialog(this);
    if (!dialog.EditExpense())
        return;
    const DatabaseRecord record{{QStringLiteral("preparation"), dialog.Preparation()},
                                {QStringLiteral("yield"), dialog.Yield()},
                                {QStringLiteral("category"), dialog.Category()},
                                {QStringLiteral("ingredients"), dialog.Ingredients()},
                                {QStringLiteral("name"), dialog.Name()}};
    const QString failure = QStringLiteral("Error adding new recipe to database: ");
    DB::RecipesDB->insert(QStringLiteral("Items"), record);
    if (!failed(failure))
        commitAndRefill(failure);
}

void mainwindow::EditRecipe(qint64 id)
{
    if (!databaseReady())
        return;
    SqliteDatabase &db = *DB::RecipesDB;
    const QString query = QStringLiteral("SELECT category,preparation, ingredients,name, yield FROM Items")
        + QStringLiteral(" WHERE id=") + QString::number(id);
    auto records = db.select(query);
    if (!records || records->eof()) {
        m_desktop.message(QStringLiteral("The expense could not be edited: ") + db.errorMessage());
        return;
    }
    editWindow dialog(this);
    dialog.setCategory(records->field(QStringLiteral("category")));
    dialog.setPreparation(records->field(QStringLiteral("preparation")));
    dialog.setYield(records->field(QStringLiteral("yield")));
    dialog.setIngredients(records->field(QStringLiteral("ingredients")));
    dialog.setName(records->field(QStringLiteral("name")));
    // An open select keeps other programs from saving; they must not wait while the user types.
    records.reset();
    if (!dialog.EditExpense())
        return;
    const QString failure = QStringLiteral("The recipe could not be edited: ");
    records = db.select(query);
    if (records)
        records->edit();
    if (failed(failure))
        return;
    records->setField(QStringLiteral("yield"), dialog.Yield());
    records->setField(QStringLiteral("category"), dialog.Category());
    records->setField(QStringLiteral("preparation"), dialog.Preparation());
    records->setField(QStringLiteral("ingredients"), dialog.Ingredients());
    records->setField(QStringLiteral("name"), dialog.Name());
    records->update();
    if (!failed(failure))
        commitAndRefill(failure);
}

bool mainwindow::failed(const QString &prefix)
{
    if (!DB::RecipesDB->error())
        return false;
    m_desktop.message(prefix + DB::RecipesDB->errorMessage());
    return true;
}

void mainwindow::commitAndRefill(const QString &failurePrefix)
{
    DB::RecipesDB->commit();
    // A commit that did not go through was undone; the list must not pretend otherwise.
    if (!failed(failurePrefix))
        repopulatecoffeelistbox();
}

void mainwindow::ViewRecipe(qint64 id)
{
    if (!databaseReady())
        return;
    SqliteDatabase &db = *DB::RecipesDB;
    auto recipe = db.select(QStringLiteral("SELECT category,preparation, ingredients,name,yield FROM Items WHERE id=")
                            + QString::number(id));
    if (!recipe || recipe->eof()) {
        m_desktop.message(QStringLiteral("The recipe could not be edited: ") + db.errorMessage());
        return;
    }
    viewWindow window(m_desktop, this);
    window.setYield(recipe->field(QStringLiteral("yield")));
    window.setPreparation(recipe->field(QStringLiteral("preparation")));
    window.setIngredients(recipe->field(QStringLiteral("ingredients")));
    window.setName(recipe->field(QStringLiteral("name")));
    // An open select keeps the database locked for writers; nobody should wait while the user reads.
    recipe.reset();
    window.EditExpense();
}

void mainwindow::DeleteRecipe(qint64 id)
{
    if (!databaseReady())
        return;
    SqliteDatabase &db = *DB::RecipesDB;
    auto recipe = db.select(QStringLiteral("SELECT id FROM Items WHERE id=") + QString::number(id));
    if (!recipe || recipe->eof()) {
        m_desktop.message(QStringLiteral("Couldn't find expense in database: ") + db.errorMessage());
        return;
    }
    recipe->deleteRecord();
    recipe.reset(); // the select is finished before its changes are committed
    if (!db.error())
        db.commit();
    // A failed deletion or commit is rolled back, so the list as it stands still shows what is stored.
    if (db.error()) {
        m_desktop.message(QStringLiteral("The recipe could not be deleted: ") + db.errorMessage());
        return;
    }
    repopulatecoffeelistbox();
}
