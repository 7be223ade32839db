#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>
#include <string>

// Text as a search compares it: compatibility forms and letter case folded, accents and other
// combining marks left out, so that "CRÈME", "crème" and "creme" read alike.
QString foldedForSearch(const QString &text);

// One search term, looked for in UTF-8 texts as the database hands them over. Folding a text
// code point by code point gives what foldedForSearch gives for the whole text; doing it on the
// bytes, with each code point's folding remembered, keeps a search over a million recipes close
// to the cost of reading them.
class SearchTerm
{
public:
    explicit SearchTerm(const QString &term);

    // A term of nothing but spaces and marks finds nothing.
    bool isEmpty() const { return m_folded.isEmpty(); }
    bool foundIn(QByteArrayView textUtf8);

    SearchTerm(const SearchTerm &) = delete; // the searcher points into the term
    SearchTerm &operator=(const SearchTerm &) = delete;

private:
    static bool isAscii(QByteArrayView text);
    bool foundInAscii(QByteArrayView text) const;
    bool foundInFolded(QByteArrayView textUtf8);

    QByteArray m_folded;
    std::boyer_moore_horspool_searcher<QByteArray::const_iterator> m_searcher;
    bool m_asciiTerm = false;
    std::array<qsizetype, 256> m_skips{}; // how far the term may move on past each last byte
    std::string m_text; // the folded text of the latest foundIn, its buffer kept for the next
};
