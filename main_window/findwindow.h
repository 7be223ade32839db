#pragma once

#include <QWidget>

class FailureReporter;
class QLabel;
class QLineEdit;
class QTreeView;
class RecipeListModel;
class RecipeStore;
struct Recipe;

// A small window beside the main one: recipes of both categories whose texts hold what the user
// types, found as the user types.
class FindWindow : public QWidget
{
    Q_OBJECT
public:
    FindWindow(RecipeStore &store, FailureReporter &reporter, QWidget *parent = nullptr);

    // Lists the recipes that hold the search field's text.
    void search();
    // Offers the current result, or the given one, to whoever shows recipes.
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

    RecipeStore &m_store;
    FailureReporter &m_reporter;
    QLineEdit *m_searchField = nullptr;
    QTreeView *m_resultList = nullptr;
    RecipeListModel *m_resultModel = nullptr;
    QLabel *m_nothingFoundLabel = nullptr;
};
