#include "store/searchtext.h"

#include <QList>

#include <cstring>
#include <unordered_map>

namespace {

bool isMark(QChar::Category category)
{
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

QString withoutMarks(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const char32_t codePoint : text.toUcs4()) {
        if (!isMark(QChar::category(codePoint)))
            kept.append(QString::fromUcs4(&codePoint, 1));
    }
    return kept;
}

// The next code point of UTF-8 text and its length in bytes; a byte that starts no valid sequence
// reads as U+FFFD, as QString::fromUtf8 reads it.
char32_t decode(const unsigned char *at, const unsigned char *end, int &length)
{
    const unsigned char lead = *at;
    int trailing = 0;
    char32_t codePoint = 0;
    char32_t least = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3, codePoint = lead & 0x07, least = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2, codePoint = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1, codePoint = lead & 0x1F, least = 0x80;
    } else {
        length = 1;
        return 0xFFFD;
    }
    if (end - at <= trailing) {
        length = 1;
        return 0xFFFD;
    }
    for (int i = 1; i <= trailing; ++i) {
        if ((at[i] & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        codePoint = (codePoint << 6) | (at[i] & 0x3F);
    }
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        length = 1;
        return 0xFFFD;
    }
    length = trailing + 1;
    return codePoint;
}

const std::string &foldedCodePoint(char32_t codePoint)
{
    static std::unordered_map<char32_t, std::string> folded;
    auto found = folded.find(codePoint);
    if (found == folded.end()) {
        const QByteArray bytes = foldedForSearch(QString::fromUcs4(&codePoint, 1)).toUtf8();
        found = folded.emplace(codePoint, std::string(bytes.constData(), size_t(bytes.size()))).first;
    }
    return found->second;
}

} // namespace

QString foldedForSearch(const QString &text)
{
    // QString folds case one letter to one; going through capitals also folds "ß" and "ẞ" to "ss".
    const QString folded = text.normalized(QString::NormalizationForm_KD).toCaseFolded().toUpper().toCaseFolded();
    return withoutMarks(folded.normalized(QString::NormalizationForm_KD));
}

SearchTerm::SearchTerm(const QString &term) : m_folded(foldedForSearch(term.trimmed()).toUtf8())
{
}

bool SearchTerm::foundIn(QByteArrayView textUtf8)
{
    if (m_folded.isEmpty() || textUtf8.size() < 1)
        return false;
    m_text.clear();
    const auto *at = reinterpret_cast<const unsigned char *>(textUtf8.data());
    const auto *end = at + textUtf8.size();
    while (at < end) {
        if (*at < 0x80) {
            m_text.push_back(char(*at >= 'A' && *at <= 'Z' ? *at + ('a' - 'A') : *at));
            ++at;
            continue;
        }
        int length = 1;
        m_text += foldedCodePoint(decode(at, end, length));
        at += length;
    }
    return memmem(m_text.data(), m_text.size(), m_folded.constData(), size_t(m_folded.size())) != nullptr;
}
