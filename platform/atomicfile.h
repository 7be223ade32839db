#pragma once

#include <QByteArrayView>
#include <QString>

// Replaces the file's content whole or not at all where the folder allows it, so that a failed
// write keeps what was there; a file the user may write in a folder the user may not is written
// in place.
bool writeFileAtomically(const QString &file, QByteArrayView bytes);
