#pragma once

#include <QString>
#include <QStringList>

struct FileType
{
    QString name;
    QStringList extensions; // without the leading dot
    QString macType;
    QString macCreator;
    QString mimeType;
    bool imported = false;
    QString conformsTo;

    // The file dialog filter this type offers, such as "Text (*.txt)".
    QString filter() const;
};

// The file types the application offers to file dialogs, made once at start-up.
namespace FileTypes1 {

void _Initialize();
const FileType &Text();
const FileType &Html();
// Types in definition order; a type appears once it is registered.
const QList<FileType> &registeredTypes();

} // namespace FileTypes1
