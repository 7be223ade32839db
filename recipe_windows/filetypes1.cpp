#include "recipe_windows/filetypes1.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<FileType> pText;
std::optional<FileType> pHtml;
QList<FileType> pAllFileTypes;
QList<FileType> registered;

FileType imported(const QString &name, const QString &extension)
{
    FileType type;
    type.name = name;
    type.extensions = QStringList{extension};
    type.imported = true;
    return type;
}

const FileType &registeredOnce(const FileType &type)
{
    const bool known = std::any_of(registered.cbegin(), registered.cend(),
                                   [&type](const FileType &other) { return other.name == type.name; });
    if (!known)
        registered.append(type);
    return type;
}

const FileType &define(std::optional<FileType> &holder, const QString &name, const QString &extension)
{
    holder = imported(name, extension);
    pAllFileTypes.append(*holder);
    return registeredOnce(*holder);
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
    if (pText)
        return;
    define(pText, QStringLiteral("Text"), QStringLiteral("txt"));
    define(pHtml, QStringLiteral("Html"), QStringLiteral("html"));
}

const FileType &Text()
{
    _Initialize();
    return registeredOnce(*pText);
}

const FileType &Html()
{
    _Initialize();
    return registeredOnce(*pHtml);
}

const QList<FileType> &registeredTypes()
{
    return registered;
}

} // namespace FileTypes1
