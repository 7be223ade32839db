/*
 * Shows the backups it was given in a single-selection list and returns the one the user restores.
 * The constructor builds the fixed-size layout, then fillList adds one row per backup in the order
 * of m_backups, so row i stands for m_backups[i]; chosenRow relies on this to map a selection back
 * to a backup. The Restore button follows the selection and accepts the dialog, Cancel rejects it,
 * and askForBackup runs it modally.
 */
#include "main_window/backupsdialog.h"

#include "platform/desktop/controls.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

using Controls::button;
using Controls::place;

BackupsDialog::BackupsDialog(const QList<RecipeBackups::Backup> &backups, QWidget *parent)
    : QDialog(parent), m_backups(backups)
{
    setObjectName(QStringLiteral("BackupsDialog"));
    setWindowTitle(tr("Restore from Backup"));
    setFixedSize(480, 360);
    m_backupList = place<QTreeWidget>(this, "BackupList", {20, 20, 440, 272}, tr("Backups"));
    m_backupList->setHeaderLabels({tr("Date"), tr("Time"), tr("Recipes")});
    m_backupList->setRootIsDecorated(false);
    m_backupList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_backupList->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_cancelButton = button(this, "CancelButton", {20, 312, 80, 28}, tr("Cancel"));
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_restoreButton = button(this, "RestoreButton", {380, 312, 80, 28}, tr("Restore"));
    m_restoreButton->setEnabled(false);
    connect(m_restoreButton, &QPushButton::clicked, this, &QDialog::accept);
    // Restore is enabled only while a row is selected; rows of unusable backups cannot be
    // selected, so they never enable it.
    connect(m_backupList, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_restoreButton->setEnabled(chosenRow() >= 0); });
    fillList();
}

void BackupsDialog::fillList()
{
    for (const RecipeBackups::Backup &backup : std::as_const(m_backups)) {
        QString recipes;
        // The recipes column holds a count only for a usable backup; the other two states show a
        // word in its place.
        switch (backup.state) {
        case RecipeBackups::State::Usable: recipes = QString::number(backup.recipes); break;
        case RecipeBackups::State::Damaged: recipes = tr("damaged"); break;
        case RecipeBackups::State::NotBrewlio: recipes = tr("not a Brewlio database"); break;
        }
        auto *item = new QTreeWidgetItem(m_backupList,
                                         {backup.taken.toString(QStringLiteral("yyyy-MM-dd")),
                                          backup.taken.toString(QStringLiteral("HH:mm:ss")), recipes});
        // With no flags the row is neither enabled nor selectable: it stays visible but cannot be
        // chosen.
        if (backup.state != RecipeBackups::State::Usable)
            item->setFlags(Qt::NoItemFlags);
    }
}

int BackupsDialog::chosenRow() const
{
    const QList<QTreeWidgetItem *> chosen = m_backupList->selectedItems();
    // The row among the top-level items, which is also the index into m_backups because fillList
    // adds them in that order; -1 when nothing is selected.
    return chosen.isEmpty() ? -1 : m_backupList->indexOfTopLevelItem(chosen.first());
}

std::optional<RecipeBackups::Backup> BackupsDialog::askForBackup()
{
    // A cancelled or closed dialog, or an accept with no selection, gives nullopt.
    if (exec() != QDialog::Accepted || chosenRow() < 0)
        return std::nullopt;
    return m_backups[chosenRow()];
}
