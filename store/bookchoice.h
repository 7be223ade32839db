#pragma once

#include <QString>

// Which recipe book the program opens: this computer's file, or a shared book on a PostgreSQL
// server named by a libpq connection URI. An empty choice is this computer's usual file.
namespace BookChoice {

// The book chosen with "Recipe Book...", remembered for the next start.
QString saved();
// Whether the choice was written where the next start reads it.
bool save(const QString &book);
// Where the choice is kept.
QString settingsFile();
// A connection URI ("postgresql://..." or "postgres://..."); anything else names a file.
bool isServer(const QString &book);
// A URI of any other scheme ("file:///...", "file:/...", "http://...", a mistyped "postgresq://..." or
// "postgresql:/..."): neither a server nor a file anyone means to name. A folder whose name ends in
// ":" is named as "./name:/...".
bool isOtherUri(const QString &book);
// The file a book names: "~/..." in the home folder, any other relative path in the working one.
QString absoluteFile(const QString &book);

} // namespace BookChoice
