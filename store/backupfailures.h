#pragma once

#include <QtGlobal>

#include <optional>

// Which failed backups the user hears of. A database that another program keeps locked is tried
// again quietly, and told of only when the lock outlasts TellLockAfterMs. A failure is told once,
// and the next one only after a backup has succeeded in between.
class BackupFailures
{
public:
    enum class Verdict { Quiet, TryAgain, Tell };
    static constexpr int TryAgainAfterMs = 10 * 1000;
    static constexpr qint64 TellLockAfterMs = 60 * 1000;

    void succeeded();
    // nowMs: the time of the failure on any steady clock.
    Verdict failed(bool locked, qint64 nowMs);

private:
    bool m_told = false;
    std::optional<qint64> m_lockedSince;
};
