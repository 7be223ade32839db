#pragma once

#include <QAbstractListModel>
#include <QByteArrayView>
#include <QString>

#include <vector>

// The rows of the recipe list: a name to show and, in IdRole, the recipe's id.
// A category can list a million recipes, so rows are kept as compact as the database hands
// them over: all names as UTF-8 in one buffer, and turned into text only when a row is shown.
class RecipeListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole;

    // Takes the place of all rows of the model, with a single model reset however many rows are
    // appended: the view lays itself out once, not once per row.
    class Refill
    {
    public:
        explicit Refill(RecipeListModel &model);
        ~Refill();
        Refill(const Refill &) = delete;
        Refill &operator=(const Refill &) = delete;

        void append(QByteArrayView nameUtf8, qint64 id)
        {
            m_model.m_names.insert(m_model.m_names.end(), nameUtf8.begin(), nameUtf8.end());
            m_model.m_nameEnds.push_back(m_model.m_names.size());
            m_model.m_ids.push_back(id);
        }

    private:
        RecipeListModel &m_model;
    };

    // Adds rows after the last ones, as one insertion of the count given.
    class Append
    {
    public:
        Append(RecipeListModel &model, int count);
        ~Append() { m_model.endInsertRows(); }
        Append(const Append &) = delete;
        Append &operator=(const Append &) = delete;

        void append(QByteArrayView nameUtf8, qint64 id)
        {
            m_model.m_names.insert(m_model.m_names.end(), nameUtf8.begin(), nameUtf8.end());
            m_model.m_nameEnds.push_back(m_model.m_names.size());
            m_model.m_ids.push_back(id);
        }

    private:
        RecipeListModel &m_model;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The recipe id of a row, exact over all 64 bits; 0 outside the rows, as for no selection.
    qint64 id(int row) const;
    // The row that lists the recipe; -1 when none does.
    int row(qint64 id) const;
    QString name(int row) const;

private:
    // Each refill reuses the buffers of the one before, so that refilling a long list does not
    // pay for growing them again.
    std::vector<char> m_names;
    std::vector<size_t> m_nameEnds; // where each row's name ends in m_names
    std::vector<qint64> m_ids;
};
