#pragma once

#include "store/recipestore.h"
#include "support/pgserver.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A fresh, empty recipe store of either kind, with a way into its database that bypasses the
// store: what another program would see and write.
class StoreBackend
{
public:
    virtual ~StoreBackend() = default;
    // Opens the store again on the same database, as a second program would; null on failure.
    virtual std::unique_ptr<RecipeStore> open() = 0;
    virtual bool exec(const QString &sql) = 0;
    // Every row of the query as texts, NULL as a null QString.
    virtual QList<QStringList> rows(const QString &sql) = 0;

    // "sqlite" or "postgres"; a PostgreSQL store needs the test's server.
    static std::unique_ptr<StoreBackend> make(const QString &kind, PgServer *server);
    static QStringList kinds() { return {QStringLiteral("sqlite"), QStringLiteral("postgres")}; }
    // A test's data: one row for each kind, in the column "kind".
    static void addKindRows();
};
