/*
 * Turns a Failure into a single message to the user through the Desktop, chosen by the failure's
 * kind. Damage goes to tellDamage, which offers the newest usable backup only on the first report
 * until forgetDamage clears the flag. A yes to that offer is passed on through restoreChosen with
 * the backup's file; the restore itself happens in the receiver. m_backups may be null, and then
 * no backup is offered.
 */
#include "main_window/failurereporter.h"

#include "platform/desktop/desktop.h"
#include "store/recipebackups.h"
#include "store/recipestore.h"

FailureReporter::FailureReporter(Desktop &desktop, RecipeBackups *backups, QObject *parent)
    : QObject(parent), m_desktop(desktop), m_backups(backups)
{
}

void FailureReporter::tell(const QString &sentence, const Failure &failure)
{
    switch (failure.kind) {
    case Failure::Damaged: tellDamage(failure.reason); break;
    case Failure::Unreachable: m_desktop.message(unreachable(failure.reason)); break;
    // The whole message: start-up said why already.
    case Failure::NotConnected: m_desktop.message(failure.reason); break;
    // Every other kind puts the database's reason into the caller's %1.
    default: m_desktop.message(sentence.arg(failure.reason)); break;
    }
}

void FailureReporter::tellOfAll(const QString &sentence, const Failure &failure)
{
    // For example, with "Nothing was deleted: %1" the user reads "Nothing was deleted: The shared
    // book cannot be reached: …", so the outcome for all the recipes is still told.
    if (failure.kind == Failure::Unreachable)
        m_desktop.message(sentence.arg(unreachable(failure.reason)));
    else
        tell(sentence, failure);
}

QString FailureReporter::unreachable(const QString &reason)
{
    return tr("The shared book cannot be reached: %1").arg(reason);
}

void FailureReporter::tellDamage(const QString &reason)
{
    const QString damaged = tr("The recipe database is damaged: %1").arg(reason);
    // Later damage repeats the message but asks nothing again.
    if (m_damageTold) {
        m_desktop.message(damaged);
        return;
    }
    m_damageTold = true;
    const std::optional<RecipeBackups::Backup> newest
        = m_backups ? RecipeBackups::newestUsable(m_backups->list()) : std::nullopt;
    if (!newest) {
        m_desktop.message(damaged + tr("\n\nThere is no verified backup to restore."));
        return;
    }
    if (m_desktop.question(damaged
                           + tr("\n\nRestore the newest verified backup, of %1 with %2 recipes?")
                                 .arg(takenText(newest->taken))
                                 .arg(newest->recipes)))
        emit restoreChosen(newest->file);
}

bool FailureReporter::ready(const RecipeStore &store)
{
    const Outcome<void> available = store.available();
    // The sentence is left empty; the damaged, unreachable and not-connected kinds build their own
    // messages without it.
    if (!available)
        tell(QString(), available.failure());
    return bool(available);
}
