#pragma once

#include "store/recipebackups.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QTreeWidget;

// The backups to restore one from, newest first, with their date, time and number of recipes.
// A backup that is damaged or not a recipe database is listed as such and cannot be chosen.
class BackupsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BackupsDialog(const QList<RecipeBackups::Backup> &backups, QWidget *parent = nullptr);

    // Shows the dialog modally: the backup chosen with "Restore", nothing when the user left otherwise.
    std::optional<RecipeBackups::Backup> askForBackup();

private:
    void fillList();
    int chosenRow() const;

    QList<RecipeBackups::Backup> m_backups;
    QTreeWidget *m_backupList = nullptr;
    QPushButton *m_restoreButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
