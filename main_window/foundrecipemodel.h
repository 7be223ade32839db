#pragma once

#include "store/backgroundsearch.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// The recipes a search found, a row each that shows the recipe's name and category. The model
// keeps the blocks the search hands over as they are: a batch costs the window's thread its
// blocks, not its rows, however many recipes are listed already, and a row's text is made only
// when the row is shown.
class FoundRecipeModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // How a row shows a recipe.
    static QString text(const QString &name, const QString &category);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // After the last rows, as one insertion.
    void append(const BackgroundSearch::Batch &recipes);
    void clear();

    // 0 outside the rows, as for no selection.
    qint64 id(int row) const;
    // Empty outside the rows.
    QString text(int row) const;
    // The first row from the one given on that lists the recipe; -1 when none does.
    int row(qint64 id, int from) const;

private:
    struct Place
    {
        const FoundRecipes *block = nullptr;
        int row = 0;
    };
    // The block that holds the row, and where; no block outside the rows.
    Place place(int row) const;
    // The index of the block that holds the row; the blocks' count after the last row.
    size_t blockOf(int row) const;
    int blockStart(size_t index) const;

    BackgroundSearch::Batch m_blocks;
    std::vector<int> m_blockEnds; // the row after each block's last
};
