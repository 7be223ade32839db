#include "store/bookchoice.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

// Never holds a password: the dialog that writes it has no field for one.
const QString BookKey = QStringLiteral("RecipeBook/book");

} // namespace

namespace BookChoice {

QString saved()
{
    return QSettings().value(BookKey).toString();
}

void save(const QString &book)
{
    QSettings().setValue(BookKey, book);
}

bool isServer(const QString &book)
{
    return book.startsWith(QLatin1String("postgresql://")) || book.startsWith(QLatin1String("postgres://"));
}

bool isOtherUri(const QString &book)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return !isServer(book) && scheme.match(book).hasMatch();
}

} // namespace BookChoice
