/*
 * Builds the application's file types on first use: the first call to Text or Html runs
 * _Initialize, which defines each type and appends it to the shared list that allFileTypes
 * returns. filter turns a type into the string a file dialog takes.
 */
#include "recipe_windows/filetypes1.h"

#include <optional>

namespace {

std::optional<FileType> pText;
std::optional<FileType> pHtml;
QList<FileType> pAllFileTypes;

FileType define(const QString &name, const QString &extension)
{
    FileType type;
    type.name = name;
    type.extensions = QStringList{extension};
    type.imported = true;
    pAllFileTypes.append(type);
    return type;
}

} // namespace

QString FileType::filter() const
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
}

namespace FileTypes1 {

void _Initialize()
{
    // pText doubles as the done flag, so later calls add no duplicates to the list.
    if (pText)
        return;
    pText = define(QStringLiteral("Text"), QStringLiteral("txt"));
    pHtml = define(QStringLiteral("Html"), QStringLiteral("html"));
}

const FileType &Text()
{
    _Initialize();
    return *pText;
}

const FileType &Html()
{
    _Initialize();
    return *pHtml;
}

const QList<FileType> &allFileTypes()
{
    return pAllFileTypes;
}

} // namespace FileTypes1
