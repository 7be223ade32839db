/*
 * Lists found recipes as a chain of the blocks a search hands over. m_blocks holds each non-empty
 * block and m_blockEnds the running row count after it, so a row is located by a binary search
 * over the ends and its text is read from its block only when asked. append adds a whole batch as
 * one row insertion, and clear resets both vectors together. id, text and row all locate rows
 * through place or blockOf.
 */
#include "main_window/foundrecipemodel.h"

#include <algorithm>

namespace {

constexpr char NameCategorySeparator[] = " \xE2\x80\x94 "; // an em dash

} // namespace

QString FoundRecipeModel::text(const QString &name, const QString &category)
{
    return name + QString::fromUtf8(NameCategorySeparator) + category;
}

int FoundRecipeModel::rowCount(const QModelIndex &parent) const
{
    // The last block's end is the total row count, e.g. ends {3, 7} give 7 rows.
    return parent.isValid() || m_blockEnds.empty() ? 0 : m_blockEnds.back();
}

QVariant FoundRecipeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return text(index.row());
    default: return {};
    }
}

void FoundRecipeModel::append(const BackgroundSearch::Batch &recipes)
{
    // The batch's rows are summed first so beginInsertRows gets the exact range. An empty batch
    // returns before announcing an insertion.
    int rows = 0;
    for (const auto &block : recipes)
        rows += block->size();
    if (rows == 0)
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + rows - 1);
    for (const auto &block : recipes) {
        // Empty blocks are not stored, so every stored block owns at least one row.
        if (block->size() == 0)
            continue;
        m_blocks.push_back(block);
        // rowCount() here is the previous block's end, so ends {3} followed by a block of 4 rows
        // become {3, 7}.
        m_blockEnds.push_back(rowCount() + block->size());
    }
    endInsertRows();
}

void FoundRecipeModel::clear()
{
    beginResetModel();
    m_blocks.clear();
    m_blockEnds.clear();
    endResetModel();
}

qint64 FoundRecipeModel::id(int row) const
{
    const Place at = place(row);
    return at.block ? at.block->id(at.row) : 0;
}

QString FoundRecipeModel::text(int row) const
{
    const Place at = place(row);
    if (!at.block)
        return {};
    return text(QString::fromUtf8(at.block->name(at.row)), QString::fromUtf8(at.block->category(at.row)));
}

int FoundRecipeModel::row(qint64 id, int from) const
{
    // Starts at the block holding from. With ends {3, 7} and from 5, blockOf gives 1, start is 3,
    // and the inner loop begins at offset 2. Later blocks are scanned from their first row.
    for (size_t index = blockOf(std::max(from, 0)); index < m_blocks.size(); ++index) {
        const FoundRecipes &block = *m_blocks[index];
        const int start = blockStart(index);
        for (int inBlock = std::max(from - start, 0); inBlock < block.size(); ++inBlock) {
            if (block.id(inBlock) == id)
                return start + inBlock;
        }
    }
    return -1;
}

size_t FoundRecipeModel::blockOf(int row) const
{
    // The first end greater than the row gives its block. With ends {3, 7}, row 2 gives 0, row 3
    // gives 1, and row 7 gives 2, the blocks' count.
    return size_t(std::upper_bound(m_blockEnds.begin(), m_blockEnds.end(), row) - m_blockEnds.begin());
}

int FoundRecipeModel::blockStart(size_t index) const
{
    return index == 0 ? 0 : m_blockEnds[index - 1];
}

FoundRecipeModel::Place FoundRecipeModel::place(int row) const
{
    // Rows outside the model give an empty Place, which id() turns into 0 and text() into an empty
    // string.
    if (row < 0 || row >= rowCount())
        return {};
    const size_t index = blockOf(row);
    return {m_blocks[index].get(), row - blockStart(index)};
}
