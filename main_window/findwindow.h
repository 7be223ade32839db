#pragma once

#include "store/backgroundsearch.h"

#include <QWidget>

class FailureReporter;
class FoundRecipeModel;
class LongList;
class QLabel;
class QLineEdit;
class RecipeStore;
struct Recipe;

// A small window beside the main one: recipes of both categories whose texts hold what the user
// types, found as the user types. The search runs beside the window, so that typing never waits
// for it; each keystroke starts it anew, and what it finds is listed as it comes.
class FindWindow : public QWidget
{
    Q_OBJECT
public:
    FindWindow(RecipeStore &store, FailureReporter &reporter, QWidget *parent = nullptr);

    // Lists the recipes that hold the search field's text, starting a new search.
    void search();
    // Offers the current result, or the given one, to whoever shows recipes; while the search has
    // found nothing yet, the first result it finds.
    void chooseResult();
    void chooseResultAt(const QModelIndex &result);
    // How a result shows the recipe.
    static QString resultText(const Recipe &recipe);

    QLineEdit *searchField() const { return m_searchField; }

signals:
    // shown is the result's text, so that a result leads only to the recipe it showed.
    void recipeChosen(qint64 id, const QString &shown);

private:
    void createControls();
    void showFound(const BackgroundSearch::Batch &recipes);
    void finishSearch(const Outcome<void> &searched);
    void makeCurrent(int row);

    FailureReporter &m_reporter;
    BackgroundSearch *m_search = nullptr;
    // The result the user was on: found again, it becomes the current one once more.
    qint64 m_wantedId = 0;
    bool m_choosingCurrent = false;
    QString m_searchedTerm; // by the search under way, or the last one
    bool m_searching = false;
    // Return was pressed before the search found anything: the first recipe found is chosen.
    bool m_chooseFirstFound = false;
    QLineEdit *m_searchField = nullptr;
    LongList *m_resultList = nullptr;
    FoundRecipeModel *m_resultModel = nullptr;
    QLabel *m_nothingFoundLabel = nullptr;
};
