#include "platform/database/atomicfile.h"

#include <QSaveFile>

bool writeFileAtomically(const QString &file, QByteArrayView bytes)
{
    QSaveFile out(file);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    return out.write(bytes.data(), bytes.size()) == bytes.size() && commitWhole(out);
}

bool commitWhole(QSaveFile &file)
{
    // commit() does not notice the last buffered bytes failing to reach the disk. When the disk
    // takes only part of them Qt gives no reason; asked once more for the rest, the system gives one.
    if (file.flush())
        return file.commit();
    file.flush();
    return false;
}
