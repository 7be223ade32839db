#pragma once

#include "store/recipe.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Where the recipes are kept. Every operation answers whether it worked; after a failure,
// lastError() holds the database's message and lastFailure() what kind of failure it was.
class RecipeStore
{
public:
    enum class Failure {
        None,
        NotFound, // no recipe has that id
        Conflict, // the stored recipe no longer holds what the caller read
        Database, // the database refused; lastError() says why
        Unreachable, // the database server cannot be reached; lastError() says why
    };

    using ListRow = std::function<void(QByteArrayView nameUtf8, qint64 id)>;

    virtual ~RecipeStore() = default;

    // Each recipe of the category in the database's own order, its name as stored in UTF-8.
    virtual bool list(const QString &category, const ListRow &row) = 0;
    virtual std::optional<Recipe> find(qint64 id) = 0;
    // The new recipe's id.
    virtual std::optional<qint64> add(const Recipe &recipe) = 0;
    // Writes the fields in which changed differs from original, and only while the stored recipe
    // still holds original: what another program wrote meanwhile is never overwritten unseen, and
    // a field the user left alone keeps its stored value and type.
    virtual bool update(const Recipe &original, const Recipe &changed) = 0;
    virtual bool remove(qint64 id) = 0;
    // Every recipe of every category, in the database's own order.
    virtual bool listAll(const std::function<void(const Recipe &recipe)> &recipe) = 0;
    // Adds, in one transaction, each recipe that has no stored twin with the same five fields,
    // counting the ones added before it; how many were added. Nothing is added after a failure.
    virtual std::optional<int> addMissing(const QList<Recipe> &recipes) = 0;
    // A book on a server that other programs share, rather than this computer's file.
    virtual bool isShared() const { return false; }
    // Called from the event loop after another program changed the recipes; a store that cannot
    // tell never calls it.
    virtual void setChangeListener(std::function<void()>) { }

    QString lastError() const { return m_lastError; }
    Failure lastFailure() const { return m_lastFailure; }

protected:
    bool succeed()
    {
        m_lastFailure = Failure::None;
        m_lastError.clear();
        return true;
    }
    bool fail(Failure failure, const QString &message)
    {
        m_lastFailure = failure;
        m_lastError = message;
        return false;
    }

private:
    QString m_lastError;
    Failure m_lastFailure = Failure::None;
};
