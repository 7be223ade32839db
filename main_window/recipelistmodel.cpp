#include "main_window/recipelistmodel.h"

#include <algorithm>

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

RecipeListModel::Append::Append(RecipeListModel &model, int count) : m_model(model)
{
    m_model.beginInsertRows({}, m_model.rowCount(), m_model.rowCount() + count - 1);
}

int RecipeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant RecipeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return name(index.row());
    case IdRole: return m_ids[index.row()];
    default: return {};
    }
}

QVariant RecipeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != 0)
        return {};
    return tr("Recipe Name");
}

qint64 RecipeListModel::id(int row) const
{
    return row < 0 || row >= rowCount() ? 0 : m_ids[row];
}

int RecipeListModel::row(qint64 id) const
{
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    return found == m_ids.end() ? -1 : int(found - m_ids.begin());
}

QString RecipeListModel::name(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const size_t begin = row == 0 ? 0 : m_nameEnds[row - 1];
    return QString::fromUtf8(m_names.data() + begin, qsizetype(m_nameEnds[row] - begin));
}
