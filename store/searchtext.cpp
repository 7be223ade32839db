#include "store/searchtext.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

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
    // Latin, Greek, Cyrillic, Hebrew, Arabic and the other alphabets below U+3000 are looked up
    // directly; rarer code points through a hash.
    constexpr char32_t Direct = 0x3000;
    static std::vector<std::optional<std::string>> direct(Direct);
    static std::unordered_map<char32_t, std::string> others;
    const auto fold = [codePoint] {
        const QByteArray bytes = foldedForSearch(QString::fromUcs4(&codePoint, 1)).toUtf8();
        return std::string(bytes.constData(), size_t(bytes.size()));
    };
    if (codePoint < Direct) {
        std::optional<std::string> &folded = direct[codePoint];
        if (!folded)
            folded = fold();
        return *folded;
    }
    auto found = others.find(codePoint);
    if (found == others.end())
        found = others.emplace(codePoint, fold()).first;
    return found->second;
}

constexpr quint64 EveryByte(unsigned char byte)
{
    return 0x0101010101010101ull * byte;
}

// Capitals made small by looking them up: no branch for the search's inner loop to mispredict.
const std::array<unsigned char, 256> LowerAscii = [] {
    std::array<unsigned char, 256> lower{};
    for (int byte = 0; byte < 256; ++byte)
        lower[byte] = (byte >= 'A' && byte <= 'Z') ? byte + ('a' - 'A') : byte;
    return lower;
}();

unsigned char lowerAscii(unsigned char byte)
{
    return LowerAscii[byte];
}

// Eight ASCII bytes with their capitals made small, all at once.
quint64 lowerCase(quint64 ascii)
{
    const quint64 fromA = ascii + EveryByte(0x80 - 'A'); // high bit set where the byte >= 'A'
    const quint64 pastZ = ascii + EveryByte(0x80 - 'Z' - 1); // high bit set where the byte > 'Z'
    return ascii | (((fromA ^ pastZ) & EveryByte(0x80)) >> 2);
}

} // namespace

QString foldedForSearch(const QString &text)
{
    // QString folds case one letter to one; going through capitals also folds "ß" and "ẞ" to "ss".
    const QString folded = text.normalized(QString::NormalizationForm_KD).toCaseFolded().toUpper().toCaseFolded();
    return withoutMarks(folded.normalized(QString::NormalizationForm_KD));
}

SearchTerm::SearchTerm(const QString &term)
    : m_folded(foldedForSearch(term.trimmed()).toUtf8()), m_searcher(m_folded.cbegin(), m_folded.cend())
{
    m_asciiTerm = isAscii(m_folded);
    m_skips.fill(std::max<qsizetype>(1, m_folded.size()));
    for (qsizetype i = 0; i + 1 < m_folded.size(); ++i)
        m_skips[static_cast<unsigned char>(m_folded[i])] = m_folded.size() - 1 - i;
}

bool SearchTerm::foundIn(QByteArrayView textUtf8)
{
    if (m_folded.isEmpty())
        return false;
    return isAscii(textUtf8) ? foundInAscii(textUtf8) : foundInFolded(textUtf8);
}

bool SearchTerm::isAscii(QByteArrayView text)
{
    const char *at = text.data();
    const char *end = at + text.size();
    quint64 highBits = 0;
    for (; end - at >= 8; at += 8) {
        quint64 eight = 0;
        std::memcpy(&eight, at, 8);
        highBits |= eight;
    }
    for (; at < end; ++at)
        highBits |= quint64(static_cast<unsigned char>(*at));
    return (highBits & EveryByte(0x80)) == 0;
}

// Boyer-Moore-Horspool over the text's bytes made small as they are read: most bytes are skipped
// without being looked at.
bool SearchTerm::foundInAscii(QByteArrayView text) const
{
    if (!m_asciiTerm)
        return false; // an ASCII text folds to ASCII, and cannot hold any other letter
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype last = m_folded.size() - 1;
    const auto *term = reinterpret_cast<const unsigned char *>(m_folded.constData());
    for (qsizetype start = 0; start + last < text.size();) {
        const unsigned char end = lowerAscii(bytes[start + last]);
        if (end == term[last]) {
            qsizetype matched = last;
            while (matched > 0 && lowerAscii(bytes[start + matched - 1]) == term[matched - 1])
                --matched;
            if (matched == 0)
                return true;
        }
        start += m_skips[end];
    }
    return false;
}

bool SearchTerm::foundInFolded(QByteArrayView textUtf8)
{
    const auto *at = reinterpret_cast<const unsigned char *>(textUtf8.data());
    const auto *end = at + textUtf8.size();
    size_t length = 0;
    // Room for the text as it is, and the eight bytes a step may write: folding ASCII never
    // lengthens it; room for longer foldings is made as they come.
    const auto makeRoom = [this, &length, &at, end](size_t more) {
        const size_t needed = length + size_t(end - at) + more + 8;
        if (m_text.size() < needed)
            m_text.resize(std::max(needed, m_text.size() * 2));
    };
    makeRoom(0);
    while (at < end) {
        quint64 eight = 0;
        if (end - at >= 8 && (std::memcpy(&eight, at, 8), (eight & EveryByte(0x80)) == 0)) {
            eight = lowerCase(eight);
            std::memcpy(m_text.data() + length, &eight, 8);
            length += 8;
            at += 8;
        } else if (*at < 0x80) {
            m_text[length++] = char(lowerAscii(*at));
            ++at;
        } else {
            int sequence = 1;
            const std::string &folded = foldedCodePoint(decode(at, end, sequence));
            at += sequence;
            makeRoom(folded.size());
            std::memcpy(m_text.data() + length, folded.data(), folded.size());
            length += folded.size();
        }
    }
    const char *text = m_text.data();
    return std::search(text, text + length, m_searcher) != text + length;
}
