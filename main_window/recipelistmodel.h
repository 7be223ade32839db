#pragma once

#include "store/recipestore.h"

#include <QAbstractListModel>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The rows of the recipe list: a name to show and, in IdRole, the recipe's id.
// A category can list a million recipes, so rows are kept as compact as the database hands
// them over: all names as UTF-8 in one buffer, and turned into text only when a row is shown.
//
// Listing a category reads only the first rows; the view asks for more as it is scrolled to
// them. The rows are then in id order, and a change to one recipe changes its one row in place.
class RecipeListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole;
    // As many rows as a window shows, and a good many more: each read costs about the same.
    static constexpr int FetchedRows = 256;

    // Takes the place of all rows of the model, with a single model reset however many rows are
    // appended: the view lays itself out once, not once per row. The rows come from nowhere else
    // afterwards.
    class Refill
    {
    public:
        explicit Refill(RecipeListModel &model);
        ~Refill();
        Refill(const Refill &) = delete;
        Refill &operator=(const Refill &) = delete;

        void append(QByteArrayView nameUtf8, qint64 id) { m_model.m_rows.append(nameUtf8, id); }

    private:
        RecipeListModel &m_model;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The recipe id of a row, exact over all 64 bits; 0 outside the rows, as for no selection.
    qint64 id(int row) const;
    // The row that lists the recipe; -1 when none does.
    int row(qint64 id) const;
    QString name(int row) const;

    // Whether the view shows rows near enough to the end of those fetched to want more. A tree
    // view asks for more at every layout, and without this would read a page at every change.
    void setMoreWanted(std::function<bool()> wanted) { m_moreWanted = std::move(wanted); }
    // The recipes the store lists under the category, from the first.
    void listCategory(RecipeStore &store, const QString &category);
    // No rows, and none to fetch.
    void clear();
    // Every row up to the list's end.
    void fetchAll();
    // The rows up to the recipe's, while the list goes that far.
    void fetchThrough(qint64 id);
    // The rows up to that row, while the list goes that far.
    void fetchThroughRow(int row);
    // The recipe's row as the store lists it now: changed, added where the list puts it, or
    // removed; after another program's change the fetched rows are all read again first.
    // Whether the store lists the recipe.
    bool followRecipe(qint64 id);
    // The rows fetched so far read again, and changed, added or removed one by one, so that the
    // selection and the scroll position stay where they were.
    void readAgain();

signals:
    // A read of the store failed; the rows stay as they were, and the view fetches no more on its
    // own: fetching to the end, to a row or to a recipe, following a recipe, or reading the rows
    // again, tries once more. A listing that failed is not taken for the list's end.
    void readFailed(const Failure &failure);

private:
    struct Rows
    {
        std::vector<char> names;
        std::vector<size_t> nameEnds; // where each row's name ends in names
        std::vector<qint64> ids;

        size_t size() const { return ids.size(); }
        void append(QByteArrayView nameUtf8, qint64 id);
        QByteArrayView name(size_t row) const;
        void clear();
        // Rows first to first + count - 1 of other, in place of rows at to to to + replaced - 1.
        void splice(size_t to, size_t replaced, const Rows &other, size_t first, size_t count);
    };

    // A page of the list, appended; false, once told, when the read failed.
    bool read(std::optional<qint64> afterId, int limit, Rows &into);
    // The next page after the last row.
    void fetchPage();
    // Pages from the last row on, until the list ends or reaches the id.
    void fetchUntil(std::optional<qint64> id);
    std::optional<qint64> lastId() const;
    // The rows read, the same as the fetched ones where the list did not change, in their place.
    void merge(const Rows &read);
    void putRows(int row, const Rows &from, size_t first, size_t count);
    void dropRows(int first, int count);

    Rows m_rows;
    RecipeStore *m_store = nullptr; // while the rows come from a store
    QString m_category;
    bool m_atEnd = true;
    // Each of the view's own tries would wait for another program's lock again.
    bool m_readFailed = false;
    std::function<bool()> m_moreWanted; // always, when not set
};
