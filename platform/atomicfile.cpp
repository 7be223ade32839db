/*
 * Writes the bytes through QSaveFile, reporting success only when every byte was written and
 * committed.
 */
#include "platform/atomicfile.h"

#include <QSaveFile>

bool writeFileAtomically(const QString &file, QByteArrayView bytes)
{
    QSaveFile out(file);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    return out.write(bytes.data(), bytes.size()) == bytes.size() && out.commit();
}
