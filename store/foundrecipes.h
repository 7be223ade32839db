#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

// A block of the recipes a search found, their names and categories in UTF-8 as the store handed
// them over. Its room is taken when it is made and it never grows after its first recipe: a
// million recipes found are never moved once kept, and the thread that lists them takes them over
// a block at a time instead of a recipe at a time.
class FoundRecipes
{
public:
    // Room for this many recipes of a usual length.
    explicit FoundRecipes(int rows);

    // Whether the recipe fits in the room left; an empty block takes a recipe of any length.
    bool fits(QByteArrayView nameUtf8, QByteArrayView categoryUtf8) const;
    void append(QByteArrayView nameUtf8, QByteArrayView categoryUtf8, qint64 id);

    int size() const { return int(m_ids.size()); }
    qint64 id(int row) const { return m_ids[size_t(row)]; }
    QByteArrayView name(int row) const { return text(2 * size_t(row)); }
    QByteArrayView category(int row) const { return text(2 * size_t(row) + 1); }

private:
    QByteArrayView text(size_t end) const;

    std::vector<char> m_text;
    std::vector<size_t> m_ends; // two for each recipe: where its name ends, and where its category
    std::vector<qint64> m_ids;
};
