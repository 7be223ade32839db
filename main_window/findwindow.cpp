#include "main_window/findwindow.h"

#include "main_window/failurereporter.h"
#include "main_window/recipelistmodel.h"
#include "platform/desktop/controls.h"
#include "platform/desktop/longlist.h"
#include "store/recipestore.h"

#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include <utility>

using Controls::chainTabOrder;
using Controls::closeOnEscape;
using Controls::label;
using Controls::lineField;
using Controls::place;

namespace {

constexpr char NameCategorySeparator[] = " \xE2\x80\x94 "; // an em dash

} // namespace

FindWindow::FindWindow(RecipeStore &store, FailureReporter &reporter, QWidget *parent)
    : QWidget(parent, Qt::Window), m_reporter(reporter), m_search(new BackgroundSearch(store.searcher(), this))
{
    setObjectName(QStringLiteral("findWindow"));
    setWindowTitle(tr("Find Recipes"));
    setFixedSize(400, 330);
    createControls();
}

void FindWindow::createControls()
{
    m_searchField = lineField(this, "SearchField", {60, 12, 328, 28}, tr("Find:"));
    label(this, "FindLabel", {12, 16, 46, 20}, tr("Find:"), m_searchField);
    connect(m_searchField, &QLineEdit::textChanged, this, &FindWindow::search);
    connect(m_searchField, &QLineEdit::returnPressed, this, &FindWindow::chooseResult);

    m_resultModel = new RecipeListModel(this);
    // A search that finds a million recipes hands them over in batches while the user types.
    m_resultList = place<LongList>(this, "ResultList", {12, 52, 376, 236}, tr("Recipes found"));
    m_resultList->setModel(m_resultModel);
    m_resultList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_resultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_resultList, &LongList::doubleClicked, this, &FindWindow::chooseResultAt);
    auto *choose = new QShortcut(QKeySequence(Qt::Key_Return), m_resultList);
    choose->setContext(Qt::WidgetShortcut);
    connect(choose, &QShortcut::activated, this, &FindWindow::chooseResult);

    m_nothingFoundLabel = label(this, "NothingFoundLabel", {12, 298, 376, 20}, tr("Nothing found"));
    m_nothingFoundLabel->hide();

    closeOnEscape(this);

    chainTabOrder({m_searchField, m_resultList});

    connect(m_search, &BackgroundSearch::found, this, &FindWindow::showFound);
    connect(m_search, &BackgroundSearch::finished, this, &FindWindow::finishSearch);
    connect(m_resultList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_choosingCurrent)
            m_wantedId = 0;
    });
}

void FindWindow::search()
{
    // While a search is under way the list may be empty, and the result wanted is still the one before.
    if (const qint64 current = m_resultModel->id(m_resultList->currentIndex().row()); current != 0)
        m_wantedId = current;
    m_choosingCurrent = true;
    {
        RecipeListModel::Refill nothing(*m_resultModel);
    }
    m_choosingCurrent = false;
    m_nothingFoundLabel->hide();
    m_searching = true;
    m_chooseFirstFound = false;
    m_search->start(m_searchField->text());
}

void FindWindow::showFound(const std::vector<BackgroundSearch::Found> &recipes)
{
    const int first = m_resultModel->rowCount();
    int wanted = -1;
    {
        RecipeListModel::Append rows(*m_resultModel, int(recipes.size()));
        QByteArray shown;
        for (const BackgroundSearch::Found &recipe : recipes) {
            shown.resize(0);
            shown.append(recipe.nameUtf8);
            shown.append(NameCategorySeparator);
            shown.append(recipe.categoryUtf8);
            rows.append(shown, recipe.id);
            if (recipe.id == m_wantedId && m_wantedId != 0)
                wanted = first + int(&recipe - recipes.data());
        }
    }
    // Searched again after a change, the result the user was on stays the current one.
    if (wanted >= 0)
        makeCurrent(wanted);
    else if (!m_resultList->currentIndex().isValid())
        makeCurrent(0);
    if (std::exchange(m_chooseFirstFound, false))
        chooseResult();
}

void FindWindow::makeCurrent(int row)
{
    m_choosingCurrent = true;
    m_resultList->setCurrentIndex(m_resultModel->index(row));
    m_choosingCurrent = false;
}

void FindWindow::finishSearch(const Outcome<void> &searched)
{
    m_searching = false;
    m_chooseFirstFound = false;
    if (!searched)
        m_reporter.tell(tr("The recipes could not be searched: %1"), searched.failure());
    // A search that failed did not find nothing; the failure is told instead.
    m_nothingFoundLabel->setVisible(searched && m_resultModel->rowCount() == 0
                                    && !m_searchField->text().trimmed().isEmpty());
}

void FindWindow::chooseResult()
{
    if (m_searching && m_resultModel->rowCount() == 0) {
        m_chooseFirstFound = true;
        return;
    }
    chooseResultAt(m_resultList->currentIndex());
}

void FindWindow::chooseResultAt(const QModelIndex &result)
{
    const qint64 id = m_resultModel->id(result.row());
    if (id != 0)
        emit recipeChosen(id, m_resultModel->name(result.row()));
}

QString FindWindow::resultText(const Recipe &recipe)
{
    return recipe.name + QString::fromUtf8(NameCategorySeparator) + recipe.category;
}
