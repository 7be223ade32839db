#pragma once

#include <QDateTime>
#include <QObject>

class Desktop;
class RecipeBackups;
class RecipeStore;
struct Failure;

// Tells the user what failed, the one way for each kind: a damaged database offers its newest
// backup once, a server out of reach says so, anything else is the command's own sentence.
class FailureReporter : public QObject
{
    Q_OBJECT
public:
    // Without backups, a damaged database has none to offer.
    FailureReporter(Desktop &desktop, RecipeBackups *backups, QObject *parent = nullptr);

    // sentence holds %1 for the database's reason.
    void tell(const QString &sentence, const Failure &failure);
    // As tell(), but a server out of reach is told within the sentence: a command on many recipes
    // says what became of them however it failed.
    void tellOfAll(const QString &sentence, const Failure &failure);
    // Tells that the database is damaged; the first time, offers the newest usable backup.
    void tellDamage(const QString &reason);
    bool damageTold() const { return m_damageTold; }
    // After a restore the database is whole again, and damage found later is new.
    void forgetDamage() { m_damageTold = false; }
    // False, after telling why, when the store has no book behind it: a command that first asks
    // the user for something then does not ask in vain.
    bool ready(const RecipeStore &store);

    // When a backup was taken, as the questions about restoring it name it.
    static QString takenText(const QDateTime &taken) { return taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

signals:
    void restoreChosen(const QString &backupFile);

private:
    static QString unreachable(const QString &reason);

    Desktop &m_desktop;
    RecipeBackups *m_backups = nullptr;
    bool m_damageTold = false;
};
