/*
 * Lists the folders where the application's pictures may sit, nearest the executable first, and
 * loads a picture from the first folder that holds a readable copy.
 */
#include "platform/resourcefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList resourceFolders()
{
    const QDir appDir(QCoreApplication::applicationDirPath());
    return {appDir.filePath(QStringLiteral("resources")),
            appDir.filePath(QStringLiteral("../resources")),
            appDir.filePath(QStringLiteral("../") + QStringLiteral(BREWLIO_INSTALLED_DATA_DIR))};
}

QPixmap resourcePicture(const QString &fileName)
{
    for (const QString &folder : resourceFolders()) {
        const QString path = QDir(folder).filePath(fileName);
        // A file that exists but does not decode is passed over in favour of the next folder.
        if (QFileInfo::exists(path)) {
            QPixmap picture(path);
            if (!picture.isNull())
                return picture;
        }
    }
    return {};
}
