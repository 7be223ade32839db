#include "main_window/recipelistmodel.h"

#include <QRegularExpression>

#include <limits>

qint64 recipeIdFromText(const QString &text)
{
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([+-]?)(\\d*)(\\.\\d*)?"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    const QString digits = match.captured(2);
    if (digits.isEmpty())
        return 0;
    bool exact = false;
    const qint64 value = (match.captured(1) + digits).toLongLong(&exact);
    if (exact)
        return value;
    // Beyond 64 bits: the nearest integer there is.
    return match.captured(1) == QLatin1String("-") ? std::numeric_limits<qint64>::min()
                                                   : std::numeric_limits<qint64>::max();
}

int RecipeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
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

void RecipeListModel::removeAllRows()
{
    beginResetModel();
    m_names.clear();
    m_ids.clear();
    endResetModel();
}

void RecipeListModel::addRow(const QString &name, const QString &id)
{
    const int row = int(m_names.size());
    beginInsertRows({}, row, row);
    m_names.append(name);
    m_ids.append(id);
    endInsertRows();
}

QString RecipeListModel::cell(int row, int column) const
{
    if (row < 0 || row >= m_names.size())
        return {};
    if (column == 0)
        return m_names.at(row);
    return column == IdColumn ? m_ids.at(row) : QString();
}
