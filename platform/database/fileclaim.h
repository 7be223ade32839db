#pragma once

#include <QString>

// A new file that this process holds while the claim lives. The system lets go of it when the
// process ends however it ends, so other processes can tell a file still being written from one
// that a crash left behind.
class FileClaim
{
public:
    FileClaim() = default;
    ~FileClaim();
    FileClaim(const FileClaim &) = delete;
    FileClaim &operator=(const FileClaim &) = delete;

    // Creates the file empty and holds it; false, with errorString(), when it exists or cannot be
    // made.
    bool create(const QString &file);
    QString errorString() const { return m_errorString; }

    // Whether no process holds the file; a file that is gone is held by none.
    static bool isAbandoned(const QString &file);

private:
    int m_descriptor = -1;
    QString m_errorString;
};
