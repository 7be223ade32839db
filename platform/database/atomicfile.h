#pragma once

#include <QByteArrayView>
#include <QString>

class QSaveFile;

// Replaces the file's content whole or not at all where the folder allows it, so that a failed
// write keeps what was there; a file the user may write in a folder the user may not is written
// in place.
bool writeFileAtomically(const QString &file, QByteArrayView bytes);

// Puts the written file in its place only when every byte reached the disk; otherwise the file's
// errorString() says why.
bool commitWhole(QSaveFile &file);
