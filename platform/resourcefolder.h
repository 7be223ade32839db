#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// Where the application's pictures live: "resources" beside the executable (a build tree),
// or share/brewlio beside an installed bin/.
QStringList resourceFolders();

// The picture of that file name from the first resource folder that has it; null when none does.
QPixmap resourcePicture(const QString &fileName);
