#pragma once

#include "store/recipestore.h"

#include <QWidget>

class FailureReporter;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;
class VersionListModel;

// "Recipe History": the versions of one recipe, newest first, each shown read-only when chosen,
// and the one to make the recipe again.
class HistoryWindow : public QWidget
{
    Q_OBJECT
public:
    HistoryWindow(RecipeStore &store, FailureReporter &reporter, qint64 recipeId, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    // Reads the versions again, the newest chosen; false, after telling why, when the history
    // cannot be read.
    bool reload();
    // Reads the versions again after another program's change, the chosen one still chosen.
    void follow();
    // A book the user may only read offers no restore.
    void setReadOnly(bool readOnly);
    qint64 recipeId() const { return m_recipeId; }

    // When a version was made, and who made it, as the history windows show them.
    static QString whenText(const QDateTime &changed);
    static QString whoText(const QString &who);

signals:
    void restoreChosen(const RecipeStore::StoredRow &version);

private:
    void createControls();
    // Chooses the version of that number while it is listed, else the newest.
    bool readVersions(qint64 chosen);
    void showChosenVersion();
    void updateRestoreButton();

    RecipeStore &m_store;
    FailureReporter &m_reporter;
    qint64 m_recipeId = 0;
    bool m_readOnly = false;
    RecipeStore::StoredRow m_shown; // the chosen version's content
    VersionListModel *m_model = nullptr;
    QTreeView *m_versionList = nullptr;
    QLineEdit *m_categoryField = nullptr;
    QLineEdit *m_nameField = nullptr;
    QLineEdit *m_yieldField = nullptr;
    QPlainTextEdit *m_ingredientsField = nullptr;
    QPlainTextEdit *m_directionsField = nullptr;
    QPushButton *m_restoreButton = nullptr;
};
