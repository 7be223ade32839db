#include "store/bookchoice.h"

#include <QDir>
#include <QFileInfo>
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

bool save(const QString &book)
{
    // Named by its file: one made without an organization's name, as Brewlio has none, reports an
    // access error from the start, whatever becomes of its writes.
    QSettings settings(settingsFile(), QSettings::NativeFormat);
    settings.setValue(BookKey, book);
    // Written now, while the user can still be told; a settings object writes only when it goes,
    // and says nothing of a failure then.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString settingsFile()
{
    return QSettings().fileName();
}

bool isServer(const QString &book)
{
    return book.startsWith(QLatin1String("postgresql://")) || book.startsWith(QLatin1String("postgres://"));
}

bool isOtherUri(const QString &book)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*:/|postgres(ql)?:)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return !isServer(book) && scheme.match(book).hasMatch();
}

QString absoluteFile(const QString &book)
{
    // As a shell would, since "--database=~/x.rsd" reaches the program as typed.
    const bool inHome = book.startsWith(QLatin1String("~/"));
    return QFileInfo(inHome ? QDir::home() : QDir::current(), inHome ? book.mid(2) : book).absoluteFilePath();
}

} // namespace BookChoice
