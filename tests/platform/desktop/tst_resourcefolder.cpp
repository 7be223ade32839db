/*
 * Checks that a picture decoded ahead by decodeResourcePictureAhead equals the one resourcePicture
 * decodes on the spot, for a photo, an icon and a file that does not exist.
 */
#include "platform/desktop/resourcefolder.h"

#include <QImage>
#include <QTest>

class ResourceFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void pictureDecodedAheadIsTheSame_data();
    void pictureDecodedAheadIsTheSame();
};

void ResourceFolderTest::pictureDecodedAheadIsTheSame_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");

    QTest::newRow("picture") << QStringLiteral("Cafe-PNG-Free-Download.png") << QSize(200, 191);
    QTest::newRow("icon") << QStringLiteral("brewlio.png") << QSize(256, 256);
    // A file that does not exist gives an empty 0 by 0 image, and the ahead decode must still give
    // that same empty image.
    QTest::newRow("missing") << QStringLiteral("no-such-picture.png") << QSize(0, 0);
}

// The worker's picture stands in for one decoded on the spot, once: a later request decodes again.
void ResourceFolderTest::pictureDecodedAheadIsTheSame()
{
    QFETCH(QString, fileName);
    QFETCH(QSize, size);

    const QImage onTheSpot = resourcePicture(fileName).toImage();
    QCOMPARE(onTheSpot.size(), size);

    decodeResourcePictureAhead(fileName);
    QCOMPARE(resourcePicture(fileName).toImage(), onTheSpot);
    // The second request must match as well, so a picture decoded ahead that has been handed out
    // once does not change what a later decode gives.
    QCOMPARE(resourcePicture(fileName).toImage(), onTheSpot);
}

QTEST_MAIN(ResourceFolderTest)
#include "tst_resourcefolder.moc"
