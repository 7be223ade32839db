/*
 * Finds recipes as the user types. Each change to the search field clears the results and restarts
 * a BackgroundSearch on the new text. Each batch it hands over through found is appended to a
 * FoundRecipeModel shown in a LongList, and finished ends the search by reporting a failure or
 * showing the nothing-found label. The id of the row the user was on is kept in m_wantedId across
 * the clear, so a later batch that holds it makes it current again. A Return pressed before any
 * row arrives is remembered and honoured by the first batch that brings rows, unless the search
 * finishes first.
 */
#include "main_window/findwindow.h"

#include "main_window/failurereporter.h"
#include "main_window/foundrecipemodel.h"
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

FindWindow::FindWindow(RecipeStore &store, FailureReporter &reporter, QWidget *parent)
    : QWidget(parent, Qt::Window), m_reporter(reporter), m_search(new BackgroundSearch(store.searcher(), this))
{
    setObjectName(QStringLiteral("findWindow"));
    setWindowTitle(tr("Find Recipes"));
    setFixedSize(400, 330);
    // m_search already exists, but its found and finished signals are connected only in
    // createControls, and nothing starts it until search() runs.
    createControls();
}

void FindWindow::createControls()
{
    m_searchField = lineField(this, "SearchField", {60, 12, 328, 28}, tr("Find:"));
    label(this, "FindLabel", {12, 16, 46, 20}, tr("Find:"), m_searchField);
    // Every keystroke reaches search(), so each edit drops the results of the previous term and
    // starts over.
    connect(m_searchField, &QLineEdit::textChanged, this, &FindWindow::search);
    // Return in the field goes through chooseResult, which either picks the current row or waits
    // for the first one found.
    connect(m_searchField, &QLineEdit::returnPressed, this, &FindWindow::chooseResult);

    m_resultModel = new FoundRecipeModel(this);
    // A search that finds a million recipes hands them over in batches while the user types.
    m_resultList = place<LongList>(this, "ResultList", {12, 52, 376, 236}, tr("Recipes found"));
    m_resultList->setModel(m_resultModel);
    m_resultList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_resultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A double-click chooses the clicked index directly, whatever row is current.
    connect(m_resultList, &LongList::doubleClicked, this, &FindWindow::chooseResultAt);
    auto *choose = new QShortcut(QKeySequence(Qt::Key_Return), m_resultList);
    // Limited to the list's own focus, so a Return typed in the field does not also fire this
    // shortcut.
    choose->setContext(Qt::WidgetShortcut);
    connect(choose, &QShortcut::activated, this, &FindWindow::chooseResult);

    m_nothingFoundLabel = label(this, "NothingFoundLabel", {12, 298, 376, 20}, tr("Nothing found"));
    // Shown again only by finishSearch, after a search that succeeded with no rows for a non-blank
    // term.
    m_nothingFoundLabel->hide();

    closeOnEscape(this);

    chainTabOrder({m_searchField, m_resultList});

    connect(m_search, &BackgroundSearch::found, this, &FindWindow::showFound);
    connect(m_search, &BackgroundSearch::finished, this, &FindWindow::finishSearch);
    // Only a current change that the user makes forgets m_wantedId. The clear in search() and
    // makeCurrent raise m_choosingCurrent, so their own changes leave it alone and a later batch
    // can pull the old row back.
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
    // Raised around the reset, so that the currentChanged it may cause does not erase the id just
    // saved.
    m_choosingCurrent = true;
    m_resultModel->clear();
    m_choosingCurrent = false;
    m_nothingFoundLabel->hide();
    m_searching = true;
    // Return pressed for this term still chooses what it finds when a change has it searched again.
    if (m_searchField->text() != std::exchange(m_searchedTerm, m_searchField->text()))
        m_chooseFirstFound = false;
    // The comparison above compares the field's text with the previous term and stores the new one
    // in the same step, so the term started here is the field's text. A pending Return survives
    // only a repeat search of the same term, such as the one MainWindow triggers after a change.
    m_search->start(m_searchedTerm);
}

void FindWindow::showFound(const BackgroundSearch::Batch &recipes)
{
    // Taken before the append, so row() searches only the new rows. With 100 rows listed and a
    // batch of 50 arriving, first is 100 and rows 100 to 149 are searched.
    const int first = m_resultModel->rowCount();
    m_resultModel->append(recipes);
    // -1 when no row is wanted or the batch lacks it. The fallback then makes row 0 current only
    // if nothing is current yet, so once any row has arrived, Return has one to choose.
    const int wanted = m_wantedId == 0 ? -1 : m_resultModel->row(m_wantedId, first);
    // Searched again after a change, the result the user was on stays the current one.
    if (wanted >= 0)
        makeCurrent(wanted);
    else if (!m_resultList->currentIndex().isValid())
        makeCurrent(0);
    // Read and cleared in one step. If this batch brought no rows while the search still runs,
    // chooseResult sets the flag again and the next batch tries.
    if (std::exchange(m_chooseFirstFound, false))
        chooseResult();
}

void FindWindow::makeCurrent(int row)
{
    // Keeps the currentChanged handler from treating this programmatic move as the user's and
    // dropping m_wantedId.
    m_choosingCurrent = true;
    m_resultList->setCurrentIndex(m_resultModel->index(row));
    m_choosingCurrent = false;
}

void FindWindow::finishSearch(const Outcome<void> &searched)
{
    m_searching = false;
    // A Return still waiting when the search ends is dropped, so it never chooses rows from a
    // later search.
    m_chooseFirstFound = false;
    if (!searched)
        m_reporter.tell(tr("The recipes could not be searched: %1"), searched.failure());
    // A search that failed did not find nothing; the failure is told instead.
    m_nothingFoundLabel->setVisible(searched && m_resultModel->rowCount() == 0
                                    && !m_searchField->text().trimmed().isEmpty());
}

void FindWindow::chooseResult()
{
    // The choice is put off only while a search runs with nothing listed. Once any row exists, the
    // current one, which showFound has set, is chosen at once.
    if (m_searching && m_resultModel->rowCount() == 0) {
        m_chooseFirstFound = true;
        return;
    }
    chooseResultAt(m_resultList->currentIndex());
}

void FindWindow::chooseResultAt(const QModelIndex &result)
{
    // id() gives 0 for rows outside the model, so an invalid index (row -1) emits nothing.
    const qint64 id = m_resultModel->id(result.row());
    if (id != 0)
        emit recipeChosen(id, m_resultModel->text(result.row()));
}

QString FindWindow::resultText(const Recipe &recipe)
{
    // Formats the text the same way as the model's rows, so a caller can compare a freshly read
    // recipe with the text a result showed.
    return FoundRecipeModel::text(recipe.name, recipe.category);
}
