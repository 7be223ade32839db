/*
 * Sorts each failed backup into a quiet retry, a warning or silence; a success clears the lock's
 * start time and the told flag.
 */
#include "store/backupfailures.h"

void BackupFailures::succeeded()
{
    m_told = false;
    m_lockedSince.reset();
}

BackupFailures::Verdict BackupFailures::failed(bool locked, qint64 nowMs)
{
    if (locked) {
        if (!m_lockedSince)
            m_lockedSince = nowMs;
        // A lock first seen at 0 ms and failing again at 59999 ms tries again; at 60000 ms it is
        // told.
        if (nowMs - *m_lockedSince < TellLockAfterMs)
            return Verdict::TryAgain;
    }
    m_lockedSince.reset();
    if (m_told)
        return Verdict::Quiet;
    m_told = true;
    return Verdict::Tell;
}
