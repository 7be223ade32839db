#pragma once

#include <QProcess>
#include <QStringList>

// Waits for a driver process's output until it has printed `count` lines or ended; a partial last
// line is left for later.
inline QStringList readLines(QProcess &driver, int count)
{
    QStringList lines;
    while (lines.size() < count) {
        while (lines.size() < count && driver.canReadLine())
            lines << QString::fromUtf8(driver.readLine()).chopped(1);
        if (lines.size() < count && !driver.waitForReadyRead(30000))
            break;
    }
    return lines;
}
