#include "store/bookchoice.h"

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

} // namespace BookChoice
