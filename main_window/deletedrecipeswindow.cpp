/*
 * A tool window that lists the recipes deleted from the store and hands the chosen one, as stored
 * at its deletion, to whoever listens to restoreChosen; it writes nothing itself. reload keeps
 * m_deleted and the list's rows in the same order, so a row number indexes m_deleted. Any read
 * failure goes to the FailureReporter. The restore button depends on both the selection and the
 * read-only flag, and updateRestoreButton recomputes it after a change to either.
 */
#include "main_window/deletedrecipeswindow.h"

#include "main_window/failurereporter.h"
#include "main_window/historywindow.h"
#include "platform/desktop/controls.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

using Controls::button;
using Controls::closeOnEscape;
using Controls::place;

DeletedRecipesWindow::DeletedRecipesWindow(RecipeStore &store, FailureReporter &reporter, QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(store), m_reporter(reporter)
{
    setObjectName(QStringLiteral("DeletedRecipesWindow"));
    setWindowTitle(tr("Deleted Recipes"));
    setFixedSize(640, 400);
    m_deletedList = place<QTreeWidget>(this, "DeletedList", {20, 20, 600, 312}, tr("Deleted recipes"));
    m_deletedList->setHeaderLabels({tr("Name"), tr("Category"), tr("Deleted"), tr("By")});
    m_deletedList->setRootIsDecorated(false);
    m_deletedList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_deletedList->header()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_deletedList, &QTreeWidget::itemSelectionChanged, this, &DeletedRecipesWindow::updateRestoreButton);
    m_restoreButton = button(this, "RestoreButton", {20, 352, 100, 28}, tr("Restore"));
    connect(m_restoreButton, &QPushButton::clicked, this, &DeletedRecipesWindow::restoreChosenRecipe);
    QPushButton *close = button(this, "CloseButton", {540, 352, 80, 28}, tr("Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);
    // The list is still empty here, so the button starts disabled.
    updateRestoreButton();
}

bool DeletedRecipesWindow::reload()
{
    const Outcome<QList<DeletedRecipe>> deleted = m_store.deletedRecipes();
    // Deletions read before the history became unreadable, or from a book replaced since, are no
    // longer this book's to bring back.
    m_deleted = deleted ? *deleted : QList<DeletedRecipe>();
    m_deletedList->clear();
    for (const DeletedRecipe &recipe : std::as_const(m_deleted)) {
        // The category is translated under the "RecipeCategory" context; the deletion's time and
        // author use the same text as the history window.
        new QTreeWidgetItem(m_deletedList,
                            {recipe.name, QCoreApplication::translate("RecipeCategory", qPrintable(recipe.category)),
                             HistoryWindow::whenText(recipe.deletion.changed),
                             HistoryWindow::whoText(recipe.deletion.who)});
    }
    // clear() dropped the selection, so the button must follow it.
    updateRestoreButton();
    if (!deleted)
        m_reporter.tell(tr("The history cannot be read: %1"), deleted.failure());
    return bool(deleted);
}

void DeletedRecipesWindow::follow()
{
    // A deletion's version identifies the chosen recipe across reloads, since its row may move;
    // with nothing chosen the version is 0.
    const int chosen = m_deletedList->currentIndex().row();
    const qint64 version = chosen < 0 ? 0 : m_deleted[chosen].deletion.version;
    // After a failed reload the list is empty and nothing is chosen again.
    if (!reload())
        return;
    const auto found = std::find_if(m_deleted.cbegin(), m_deleted.cend(), [version](const DeletedRecipe &recipe) {
        return recipe.deletion.version == version;
    });
    // When the chosen deletion is gone, for example restored by another till, no row is chosen
    // afterwards.
    if (found != m_deleted.cend())
        m_deletedList->setCurrentItem(m_deletedList->topLevelItem(int(found - m_deleted.cbegin())));
}

void DeletedRecipesWindow::restoreChosenRecipe()
{
    const QModelIndex chosen = m_deletedList->currentIndex();
    if (!chosen.isValid())
        return;
    // Another till may have brought it back since the list was read: restored again, it would
    // come back twice.
    const qint64 version = m_deleted[chosen.row()].deletion.version;
    if (!reload() || std::none_of(m_deleted.cbegin(), m_deleted.cend(), [version](const DeletedRecipe &recipe) {
            return recipe.deletion.version == version;
        }))
        return;
    // The stored row for that version is the recipe as it was when deleted, which the signal
    // carries to the receiver.
    const Outcome<RecipeStore::StoredRow> row = m_store.storedVersion(version);
    if (!row) {
        m_reporter.tell(tr("The history cannot be read: %1"), row.failure());
        return;
    }
    emit restoreChosen(*row);
}

void DeletedRecipesWindow::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateRestoreButton();
}

void DeletedRecipesWindow::updateRestoreButton()
{
    // Both a writable book and a selected row are needed.
    m_restoreButton->setEnabled(!m_readOnly && !m_deletedList->selectedItems().isEmpty());
}
