#include "main_window/recipelistmodel.h"

namespace {

// Keeps a buffer for the next refill unless this one used only a small part of it.
template<class Buffer>
void releaseMostlyUnused(Buffer &buffer)
{
    if (buffer.size() < buffer.capacity() / 4)
        buffer.shrink_to_fit();
}

} // namespace

RecipeListModel::Refill::Refill(RecipeListModel &model) : m_model(model)
{
    m_model.beginResetModel();
    m_model.m_names.clear();
    m_model.m_nameEnds.clear();
    m_model.m_ids.clear();
}

RecipeListModel::Refill::~Refill()
{
    releaseMostlyUnused(m_model.m_names);
    releaseMostlyUnused(m_model.m_nameEnds);
    releaseMostlyUnused(m_model.m_ids);
    m_model.endResetModel();
}

int RecipeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int RecipeListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : DeclaredColumns;
}

QVariant RecipeListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    return cell(index.row(), index.column());
}

QVariant RecipeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Recipe Name") : QString();
}

QString RecipeListModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    if (column == 0)
        return name(row);
    return column == IdColumn ? QString::number(m_ids[row]) : QString();
}

qint64 RecipeListModel::id(int row) const
{
    return row < 0 || row >= rowCount() ? 0 : m_ids[row];
}

QString RecipeListModel::name(int row) const
{
    const size_t begin = row == 0 ? 0 : m_nameEnds[row - 1];
    return QString::fromUtf8(m_names.data() + begin, qsizetype(m_nameEnds[row] - begin));
}
