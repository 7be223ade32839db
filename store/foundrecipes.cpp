/*
 * Packs found recipes into one text buffer with end offsets and ids, all reserved when the block
 * is made, so that after its first recipe fits() refuses any recipe that would make a vector
 * reallocate.
 */
#include "store/foundrecipes.h"

namespace {

// A name and category as long as most; a longer one takes the room of shorter ones.
constexpr size_t UsualTextBytes = 48;

} // namespace

FoundRecipes::FoundRecipes(int rows)
{
    m_text.reserve(size_t(rows) * UsualTextBytes);
    m_ends.reserve(2 * size_t(rows));
    m_ids.reserve(size_t(rows));
}

bool FoundRecipes::fits(QByteArrayView nameUtf8, QByteArrayView categoryUtf8) const
{
    // Room is measured against capacity, not size, so every accepted append stays inside the
    // reserved memory.
    return m_ids.empty()
        || (m_ids.size() < m_ids.capacity()
            && size_t(nameUtf8.size() + categoryUtf8.size()) <= m_text.capacity() - m_text.size());
}

void FoundRecipes::append(QByteArrayView nameUtf8, QByteArrayView categoryUtf8, qint64 id)
{
    m_text.insert(m_text.end(), nameUtf8.begin(), nameUtf8.end());
    m_ends.push_back(m_text.size());
    m_text.insert(m_text.end(), categoryUtf8.begin(), categoryUtf8.end());
    m_ends.push_back(m_text.size());
    m_ids.push_back(id);
}

QByteArrayView FoundRecipes::text(size_t end) const
{
    // Ends come in pairs: row 1's name is text(2), which starts at m_ends[1], where row 0's
    // category ended.
    const size_t begin = end == 0 ? 0 : m_ends[end - 1];
    return QByteArrayView(m_text.data() + begin, qsizetype(m_ends[end] - begin));
}
