#pragma once

#include <QList>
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

    // What a file dialog offers for this type, such as "Text (*.txt)".
    QString filter() const;
};

// The file types the application offers to file dialogs, made once at start-up. Qt's dialogs
// take their filters per call, so a type is known to them as soon as it exists here.
namespace FileTypes1 {

void _Initialize();
const FileType &Text();
const FileType &Html();
// Every type, in definition order.
const QList<FileType> &allFileTypes();

} // namespace FileTypes1
