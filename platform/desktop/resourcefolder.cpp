/*
 * Finds picture files in the resource folders around the program and decodes them. A caller may
 * start a decode early on a worker thread; resourcePicture later collects that result, or decodes
 * on the spot when nothing was started.
 */
#include "platform/desktop/resourcefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <future>
#include <map>

namespace {

// Reading images is safe on any thread, unlike QPixmap, so a worker decodes into a QImage.
QImage decodePicture(const QStringList &folders, const QString &fileName)
{
    // Folders are tried in resourceFolders' order, and a file that exists but does not decode
    // falls through to the next folder.
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(path)) {
            const QImage picture(path);
            if (!picture.isNull())
                return picture;
        }
    }
    // Nothing found gives a null image, so a null pixmap.
    return {};
}

// Touched on the main thread only.
std::map<QString, std::future<QImage>> &picturesAhead()
{
    static std::map<QString, std::future<QImage>> pictures;
    return pictures;
}

} // namespace

QStringList resourceFolders()
{
    const QDir appDir(QCoreApplication::applicationDirPath());
    return {appDir.filePath(QStringLiteral("resources")), appDir.filePath(QStringLiteral("../resources")),
            appDir.filePath(QStringLiteral("../") + QStringLiteral(BREWLIO_INSTALLED_DATA_DIR))};
}

void decodeResourcePictureAhead(const QString &fileName)
{
    // std::launch::async starts the decode on its own thread now, not when the result is asked
    // for.
    picturesAhead().emplace(fileName, std::async(std::launch::async, decodePicture, resourceFolders(), fileName));
}

QPixmap resourcePicture(const QString &fileName)
{
    const auto ahead = picturesAhead().find(fileName);
    if (ahead == picturesAhead().end())
        return QPixmap::fromImage(decodePicture(resourceFolders(), fileName));
    // get waits for a worker still decoding; a future gives its result once, so the entry goes,
    // and a later request for the same name decodes again.
    const QImage picture = ahead->second.get();
    picturesAhead().erase(ahead);
    return QPixmap::fromImage(picture);
}
