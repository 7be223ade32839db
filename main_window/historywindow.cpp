/*
 * Lists one recipe's versions from the store in a three-column table model, shows the selected
 * version's stored content read-only beside it, and offers that content through restoreChosen.
 * reload and follow both go through readVersions, which refills the model from
 * RecipeStore::history and then sets a current row. The selection change that follows calls
 * showChosenVersion, which reads that version with storedVersion and keeps it in m_shown. The
 * restore button is enabled only while a version is shown and the book is not read-only, and it is
 * updated whenever either of these changes.
 */
#include "main_window/historywindow.h"

#include "main_window/failurereporter.h"
#include "platform/desktop/controls.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>

using Controls::button;
using Controls::closeOnEscape;
using Controls::label;
using Controls::lineField;
using Controls::place;

// The versions as rows, their texts made only for the rows the view shows: a long history opens
// at once.
class VersionListModel : public QAbstractTableModel
{
    // Translates the model's texts in the HistoryWindow context, alongside the window's own.
    Q_DECLARE_TR_FUNCTIONS(HistoryWindow)
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replacing the list as a model reset drops the view's selection and current row, so
    // readVersions has to choose a row afterwards.
    void setVersions(QList<RecipeVersion> versions)
    {
        beginResetModel();
        m_versions = std::move(versions);
        endResetModel();
    }
    // Both callers pass rows taken from the view's selection.
    const RecipeVersion &version(int row) const { return m_versions[row]; }
    // The row of the version of that number; -1 when none lists it.
    int row(qint64 version) const
    {
        // A linear search. The -1 it gives for an unlisted number lets readVersions fall back to
        // row 0 through std::max.
        const auto found = std::find_if(m_versions.cbegin(), m_versions.cend(),
                                        [version](const RecipeVersion &listed) { return listed.version == version; });
        return found == m_versions.cend() ? -1 : int(found - m_versions.cbegin());
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_versions.size());
    }
    // Three columns, which match the three header captions and the column switch in data().
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal display captions are given, so the view shows no row numbers.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        const QString headers[]{tr("Date and Time"), tr("Who"), tr("What Changed")};
        return headers[section];
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only display text is offered. Any column past 1 falls to changeText.
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const RecipeVersion &shown = m_versions[index.row()];
        switch (index.column()) {
        case 0: return HistoryWindow::whenText(shown.changed);
        case 1: return HistoryWindow::whoText(shown.who);
        default: return changeText(shown);
        }
    }

private:
    // Kept, Added and Deleted have fixed captions. Edited breaks out of the switch to name its
    // changed fields.
    static QString changeText(const RecipeVersion &version)
    {
        switch (version.change) {
        case RecipeVersion::Kept: return tr("Kept when the history began");
        case RecipeVersion::Added: return tr("Added");
        case RecipeVersion::Deleted: return tr("Deleted");
        case RecipeVersion::Edited: break;
        }
        // An edit that records no fields is shown as plain "Edited".
        if (version.fields.isEmpty())
            return tr("Edited");
        // Each number in fields indexes these names in order, so fields {1, 4} give "Edited: Name,
        // Directions".
        const QString names[]{tr("Category"), tr("Name"), tr("Serves"), tr("Ingredients"), tr("Directions")};
        QStringList changed;
        for (int field : version.fields)
            changed << names[field];
        return tr("Edited: %1").arg(changed.join(QStringLiteral(", ")));
    }

    QList<RecipeVersion> m_versions;
};

// Only the recipe id is kept here. Nothing is read until reload is called.
HistoryWindow::HistoryWindow(RecipeStore &store, FailureReporter &reporter, qint64 recipeId, QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(store), m_reporter(reporter), m_recipeId(recipeId)
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(tr("Recipe History"));
    setFixedSize(840, 500);
    createControls();
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::createControls()
{
    m_model = new VersionListModel(this);
    m_versionList = place<QTreeView>(this, "VersionList", {20, 20, 460, 412}, tr("Versions"));
    m_versionList->setModel(m_model);
    m_versionList->setRootIsDecorated(false);
    m_versionList->setUniformRowHeights(true);
    m_versionList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_versionList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_versionList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Fixed widths: fitting them to the texts would make every row's texts.
    m_versionList->header()->setSectionResizeMode(QHeaderView::Interactive);
    // The first two columns get 150 and 110 pixels, and the last stretches over the rest of the
    // view's width.
    m_versionList->header()->resizeSection(0, 150);
    m_versionList->header()->resizeSection(1, 110);
    m_versionList->header()->setStretchLastSection(true);
    // Connected after setModel, because setModel gives the view a new selection model and an
    // earlier connection would follow the old one.
    connect(m_versionList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HistoryWindow::showChosenVersion);

    // Makes a read-only line field at x 590 with its caption label to its left, named after the
    // field with "Label" appended.
    const auto field = [this](const char *name, int top, const QString &caption) {
        QLineEdit *line = lineField(this, name, {590, top, 230, 24}, caption);
        line->setReadOnly(true);
        label(this, QByteArray(name).append("Label").constData(), {500, top + 2, 86, 20}, caption, line);
        return line;
    };
    // Makes a read-only text area with its caption label above it and the area 22 pixels below the
    // given top.
    const auto area = [this](const char *name, int top, const QString &caption) {
        auto *text = place<QPlainTextEdit>(this, name, {500, top + 22, 320, 118}, caption);
        text->setReadOnly(true);
        label(this, QByteArray(name).append("Label").constData(), {500, top, 320, 20}, caption, text);
        return text;
    };
    m_categoryField = field("CategoryField", 20, tr("Category:"));
    m_nameField = field("NameField", 52, tr("Name:"));
    m_yieldField = field("ServesField", 84, tr("Serves:"));
    m_ingredientsField = area("IngredientsField", 118, tr("Ingredients:"));
    m_directionsField = area("DirectionsField", 272, tr("Directions:"));

    m_restoreButton = button(this, "RestoreVersionButton", {20, 452, 180, 28}, tr("Restore This Version"));
    m_restoreButton->setEnabled(false);
    // Sends the content already read by showChosenVersion, not a fresh read of the store.
    connect(m_restoreButton, &QPushButton::clicked, this, [this] { emit restoreChosen(m_shown); });
    QPushButton *close = button(this, "CloseButton", {740, 452, 80, 28}, tr("Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);
}

bool HistoryWindow::reload()
{
    // 0 stands for no version chosen, so readVersions starts at row 0, the newest.
    return readVersions(0);
}

void HistoryWindow::follow()
{
    const QModelIndexList chosen = m_versionList->selectionModel()->selectedRows();
    // The selected version's number is passed on, so the same version stays chosen after the list
    // is read again if it is still listed; with nothing selected, 0 leads to the newest.
    readVersions(chosen.isEmpty() ? 0 : m_model->version(chosen.first().row()).version);
}

bool HistoryWindow::readVersions(qint64 chosen)
{
    QList<RecipeVersion> versions;
    const Outcome<void> read
        = m_store.history(m_recipeId, [&versions](const RecipeVersion &version) { versions << version; });
    // Versions read before the history became unreadable, or from a book replaced since, are
    // no longer this book's: their numbers would name others.
    m_model->setVersions(read ? std::move(versions) : QList<RecipeVersion>());
    // Chosen, a version is shown, and read, once; with none to choose, the fields are emptied.
    if (m_model->rowCount() == 0)
        showChosenVersion();
    else // the newest, which is the recipe as it is now, when the one chosen is no longer listed
        m_versionList->setCurrentIndex(m_model->index(std::max(m_model->row(chosen), 0), 0));
    // Told after the model has been emptied and the fields cleared, so the window shows nothing
    // from the unreadable history.
    if (!read)
        m_reporter.tell(tr("The history cannot be read: %1"), read.failure());
    return bool(read);
}

void HistoryWindow::showChosenVersion()
{
    const QModelIndexList chosen = m_versionList->selectionModel()->selectedRows();
    // Cleared before the read, so a version that fails to read leaves nothing to restore and the
    // button is turned off.
    m_shown.reset();
    if (!chosen.isEmpty()) {
        const Outcome<RecipeStore::StoredRow> version
            = m_store.storedVersion(m_model->version(chosen.first().row()).version);
        if (version)
            m_shown = *version;
        else
            m_reporter.tell(tr("The history cannot be read: %1"), version.failure());
    }
    // With no version shown, a default Recipe empties every field.
    const Recipe shown = m_shown ? m_shown->recipe : Recipe();
    // The stored category goes through the RecipeCategory translation context, so it shows in the
    // window's language.
    m_categoryField->setText(QCoreApplication::translate("RecipeCategory", qPrintable(shown.category)));
    m_nameField->setText(shown.name);
    m_yieldField->setText(shown.yield);
    m_ingredientsField->setPlainText(shown.ingredients);
    m_directionsField->setPlainText(shown.preparation);
    updateRestoreButton();
}

void HistoryWindow::setReadOnly(bool readOnly)
{
    // Called directly and through bookReadOnlyChanged when the book's access changes while the
    // window is open.
    m_readOnly = readOnly;
    updateRestoreButton();
}

void HistoryWindow::updateRestoreButton()
{
    // Restoring needs both a version's content in hand and a book that may be changed.
    m_restoreButton->setEnabled(m_shown && !m_readOnly);
}

QString HistoryWindow::whenText(const QDateTime &changed)
{
    // Converted to local time and written in a fixed year-month-day hour:minute:second form.
    return changed.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString HistoryWindow::whoText(const QString &who)
{
    // A version with no recorded user is shown as made by another program.
    return who.isEmpty() ? tr("another program") : who;
}
