#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

// The leading decimal integer of an id cell, exactly, also beyond 2^53; the integer part of a
// leading decimal number; 0 when the text does not start with a number.
qint64 recipeIdFromText(const QString &text);

// The rows of the recipe list: a name to show and, never shown, the recipe's id as text.
class RecipeListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int DeclaredColumns = 4;
    static constexpr int IdColumn = 4;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void removeAllRows();
    void addRow(const QString &name, const QString &id);
    // Cell text by row and column, column IdColumn included; empty text outside the rows.
    QString cell(int row, int column) const;

private:
    QVector<QString> m_names;
    QVector<QString> m_ids;
};
