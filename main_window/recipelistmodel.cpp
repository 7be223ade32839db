#include "main_window/recipelistmodel.h"

#include <algorithm>
#include <limits>

namespace {

// Fetching to the end or to a recipe far down reads longer pages, each still a short statement.
constexpr int LongPage = 16 * RecipeListModel::FetchedRows;

// Keeps a buffer for the next refill unless this one used only a small part of it.
template<class Buffer>
void releaseMostlyUnused(Buffer &buffer)
{
    if (buffer.size() < buffer.capacity() / 4)
        buffer.shrink_to_fit();
}

} // namespace

void RecipeListModel::Rows::append(QByteArrayView nameUtf8, qint64 id)
{
    names.insert(names.end(), nameUtf8.begin(), nameUtf8.end());
    nameEnds.push_back(names.size());
    ids.push_back(id);
}

QByteArrayView RecipeListModel::Rows::name(size_t row) const
{
    const size_t begin = row == 0 ? 0 : nameEnds[row - 1];
    return QByteArrayView(names.data() + begin, qsizetype(nameEnds[row] - begin));
}

void RecipeListModel::Rows::clear()
{
    names.clear();
    nameEnds.clear();
    ids.clear();
}

void RecipeListModel::Rows::splice(size_t to, size_t replaced, const Rows &other, size_t first, size_t count)
{
    const size_t begin = to == 0 ? 0 : nameEnds[to - 1];
    const size_t end = replaced == 0 ? begin : nameEnds[to + replaced - 1];
    const size_t otherBegin = first == 0 ? 0 : other.nameEnds[first - 1];
    const size_t otherEnd = count == 0 ? otherBegin : other.nameEnds[first + count - 1];
    const auto at = [](auto &buffer, size_t index) { return buffer.begin() + std::ptrdiff_t(index); };

    names.erase(at(names, begin), at(names, end));
    names.insert(at(names, begin), at(other.names, otherBegin), at(other.names, otherEnd));
    ids.erase(at(ids, to), at(ids, to + replaced));
    ids.insert(at(ids, to), at(other.ids, first), at(other.ids, first + count));
    nameEnds.erase(at(nameEnds, to), at(nameEnds, to + replaced));
    nameEnds.insert(at(nameEnds, to), at(other.nameEnds, first), at(other.nameEnds, first + count));
    for (size_t row = to; row < to + count; ++row)
        nameEnds[row] = nameEnds[row] - otherBegin + begin;
    // Unsigned arithmetic wraps, so a shorter name moves the later ends back just as well.
    const size_t shift = (otherEnd - otherBegin) - (end - begin);
    for (size_t row = to + count; row < nameEnds.size(); ++row)
        nameEnds[row] += shift;
}

RecipeListModel::Refill::Refill(RecipeListModel &model) : m_model(model)
{
    m_model.beginResetModel();
    m_model.m_rows.clear();
    m_model.m_store = nullptr;
    m_model.m_atEnd = true;
}

RecipeListModel::Refill::~Refill()
{
    releaseMostlyUnused(m_model.m_rows.names);
    releaseMostlyUnused(m_model.m_rows.nameEnds);
    releaseMostlyUnused(m_model.m_rows.ids);
    m_model.endResetModel();
}

int RecipeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RecipeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return name(index.row());
    case IdRole: return m_rows.ids[index.row()];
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
    return row < 0 || row >= rowCount() ? 0 : m_rows.ids[row];
}

int RecipeListModel::row(qint64 id) const
{
    const auto found = std::find(m_rows.ids.begin(), m_rows.ids.end(), id);
    return found == m_rows.ids.end() ? -1 : int(found - m_rows.ids.begin());
}

QString RecipeListModel::name(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return QString::fromUtf8(m_rows.name(row));
}

std::optional<qint64> RecipeListModel::lastId() const
{
    return m_rows.ids.empty() ? std::nullopt : std::optional(m_rows.ids.back());
}

void RecipeListModel::listCategory(RecipeStore &store, const QString &category)
{
    beginResetModel();
    m_store = &store;
    m_category = category;
    m_rows.clear();
    m_atEnd = false;
    m_readFailed = false;
    // What others change from now on is what the rows may miss.
    static_cast<void>(store.othersChangedRecipes());
    const Outcome<void> listed = m_store->list(m_category, std::nullopt, FetchedRows,
                                               [this](QByteArrayView name, qint64 id) { m_rows.append(name, id); });
    m_atEnd = listed && m_rows.size() < size_t(FetchedRows);
    // The rows before a failure would pass for all of them. The list is not taken for ended: the
    // first page is asked for again as any other page would be.
    if (!listed)
        m_rows.clear();
    m_readFailed = !listed;
    endResetModel();
    if (!listed)
        emit readFailed(listed.failure());
}

void RecipeListModel::clear()
{
    Refill nothing(*this);
}

bool RecipeListModel::read(std::optional<qint64> afterId, int limit, Rows &into)
{
    const Outcome<void> listed
        = m_store->list(m_category, afterId, limit, [&into](QByteArrayView name, qint64 id) { into.append(name, id); });
    if (listed)
        return true;
    m_readFailed = true;
    emit readFailed(listed.failure());
    return false;
}

bool RecipeListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_atEnd && !m_readFailed && (!m_moreWanted || m_moreWanted());
}

void RecipeListModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        fetchPage();
}

void RecipeListModel::fetchPage()
{
    if (m_store->othersChangedRecipes())
        readAgain();
    Rows page;
    if (m_atEnd || m_readFailed || !read(lastId(), FetchedRows, page))
        return;
    m_atEnd = page.size() < size_t(FetchedRows);
    putRows(rowCount(), page, 0, page.size());
}

void RecipeListModel::fetchAll()
{
    fetchUntil(std::nullopt);
}

void RecipeListModel::fetchThrough(qint64 id)
{
    fetchUntil(id);
}

void RecipeListModel::fetchThroughRow(int row)
{
    // Asked for, as in fetchUntil(): a read that failed is tried again, and only once.
    if (row >= rowCount())
        m_readFailed = false;
    while (row >= rowCount() && !m_atEnd && !m_readFailed)
        fetchPage();
}

void RecipeListModel::fetchUntil(std::optional<qint64> id)
{
    if (m_atEnd)
        return;
    // Asked for, unlike the view's own fetches: a read that failed is tried again.
    m_readFailed = false;
    if (m_store->othersChangedRecipes())
        readAgain();
    Rows pages;
    std::optional<qint64> after = lastId();
    while (!m_atEnd && !m_readFailed && !(id && after && *after >= *id)) {
        const size_t before = pages.size();
        if (!read(after, LongPage, pages))
            return;
        m_atEnd = pages.size() - before < size_t(LongPage);
        if (pages.size() > 0)
            after = pages.ids.back();
    }
    putRows(rowCount(), pages, 0, pages.size());
}

bool RecipeListModel::followRecipe(qint64 id)
{
    if (!m_store)
        return false;
    // A read that failed before may have left the list without its first rows: they are read
    // with the change, as those another program changed are.
    if (m_store->othersChangedRecipes() || m_readFailed) {
        readAgain();
        // Told of the failure, the window may have emptied the list and let go of the store.
        if (m_readFailed)
            return false;
    }
    // The list's page that starts at the recipe: its first row is the recipe, if it is listed.
    Rows listed;
    const auto before = id == std::numeric_limits<qint64>::min() ? std::nullopt : std::optional(id - 1);
    if (!read(before, 1, listed))
        return false;
    const bool isListed = listed.size() == 1 && listed.ids[0] == id;
    if (const int at = row(id); at >= 0) {
        if (!isListed) {
            dropRows(at, 1);
        } else if (m_rows.name(at) != listed.name(0)) {
            m_rows.splice(at, 1, listed, 0, 1);
            emit dataChanged(index(at), index(at));
        }
    } else if (isListed && (m_atEnd || (!m_rows.ids.empty() && id < m_rows.ids.back()))) {
        // A row after the last one fetched comes with the next fetch.
        const auto place = std::lower_bound(m_rows.ids.begin(), m_rows.ids.end(), id);
        putRows(int(place - m_rows.ids.begin()), listed, 0, 1);
    }
    return isListed;
}

void RecipeListModel::readAgain()
{
    if (!m_store)
        return;
    // As far as the fetched rows went; an empty list that has not ended reads its first page.
    const bool toEnd = m_atEnd;
    const std::optional<qint64> through = lastId();
    Rows fresh;
    std::optional<qint64> after;
    bool ended = false;
    for (;;) {
        const size_t before = fresh.size();
        if (!read(after, LongPage, fresh))
            return;
        ended = fresh.size() - before < size_t(LongPage);
        if (fresh.size() > 0)
            after = fresh.ids.back();
        if (ended || (!toEnd && (!through || *after >= *through)))
            break;
    }
    // Rows beyond the fetched ones come with the next fetch, as they would have.
    if (!toEnd && through) {
        const auto beyond = std::upper_bound(fresh.ids.begin(), fresh.ids.end(), *through);
        ended = ended && beyond == fresh.ids.end();
        fresh.splice(size_t(beyond - fresh.ids.begin()), size_t(fresh.ids.end() - beyond), Rows(), 0, 0);
    }
    m_atEnd = ended;
    m_readFailed = false;
    merge(fresh);
}

void RecipeListModel::merge(const Rows &read)
{
    size_t row = 0;
    size_t next = 0;
    while (row < m_rows.size() || next < read.size()) {
        // Both are in id order: a fetched id below the next one read is gone.
        size_t gone = row;
        while (gone < m_rows.size() && (next == read.size() || m_rows.ids[gone] < read.ids[next]))
            ++gone;
        if (gone > row) {
            dropRows(int(row), int(gone - row));
            continue;
        }
        size_t added = next;
        while (added < read.size() && (row == m_rows.size() || read.ids[added] < m_rows.ids[row]))
            ++added;
        if (added > next) {
            putRows(int(row), read, next, added - next);
            row += added - next;
            next = added;
            continue;
        }
        if (m_rows.name(row) != read.name(next)) {
            m_rows.splice(row, 1, read, next, 1);
            emit dataChanged(index(int(row)), index(int(row)));
        }
        ++row;
        ++next;
    }
}

void RecipeListModel::putRows(int row, const Rows &from, size_t first, size_t count)
{
    if (count == 0)
        return;
    beginInsertRows({}, row, row + int(count) - 1);
    m_rows.splice(size_t(row), 0, from, first, count);
    endInsertRows();
}

void RecipeListModel::dropRows(int first, int count)
{
    beginRemoveRows({}, first, first + count - 1);
    m_rows.splice(size_t(first), size_t(count), Rows(), 0, 0);
    endRemoveRows();
}
