#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// Where the application's pictures live: "resources" beside the executable (a build tree),
// or share/brewlio beside an installed bin/.
QStringList resourceFolders();

// Starts decoding the picture on a worker thread, so that start-up goes on meanwhile;
// resourcePicture() then waits for it instead of decoding it again.
void decodeResourcePictureAhead(const QString &fileName);

// The picture of that file name from the first resource folder that has it; null when none does.
QPixmap resourcePicture(const QString &fileName);
