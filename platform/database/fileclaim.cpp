#include "platform/database/fileclaim.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

FileClaim::~FileClaim()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool FileClaim::create(const QString &file)
{
    m_descriptor = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_descriptor < 0) {
        m_errorString = qt_error_string(errno);
        return false;
    }
    // A lock of flock() belongs to this descriptor: the locks SQLite takes on the same file, and
    // drops whenever it closes one of its own descriptors, leave it be. A file system without
    // such locks holds nothing, and every file counts as abandoned there.
    ::flock(m_descriptor, LOCK_EX | LOCK_NB);
    return true;
}

bool FileClaim::isAbandoned(const QString &file)
{
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENOENT;
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return !held;
}
