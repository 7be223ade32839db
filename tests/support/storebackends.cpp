/*
 * Gives the tests two kinds of StoreBackend: an SQLite file in its own temporary folder and a
 * fresh database on the test's PostgreSQL server. Each opens stores on its database and passes raw
 * SQL straight to that database, SQLite through SqliteFixture and PostgreSQL through PgServer.
 */
#include "support/storebackends.h"

#include "store/postgresrecipestore.h"
#include "store/sqliterecipestore.h"
#include "support/shortbusytimeout.h"
#include "support/sqlitefixture.h"

#include <QTest>

namespace {

class SqliteBackend : public StoreBackend
{
public:
    std::unique_ptr<RecipeStore> open() override
    {
        auto store = std::make_unique<SqliteRecipeStore>(ShortBusyTimeoutMs);
        // A store counts as opened only when both steps succeed; if either fails, the caller gets
        // null.
        if (!store->open(file()) || !store->ensureItemsTable())
            return nullptr;
        return store;
    }
    bool exec(const QString &sql) override { return SqliteFixture::exec(file(), sql); }
    QList<QStringList> rows(const QString &sql) override
    {
        QList<QStringList> table;
        for (const QVariantList &row : SqliteFixture::rows(file(), sql)) {
            QStringList texts;
            for (const QVariant &value : row)
                texts << (value.isNull() ? QString() : value.toString());
            table << texts;
        }
        return table;
    }

private:
    // Every call names the same file, so open, exec and rows all reach one database.
    QString file() const { return m_folder.filePath(QStringLiteral("coffee.rsd")); }

    QTemporaryDir m_folder;
};

class PostgresBackend : public StoreBackend
{
public:
    explicit PostgresBackend(PgServer &server) : m_server(server)
    {
        m_database = m_server.unusedDatabaseName();
        m_uri = m_server.createDatabase(m_database);
    }
    std::unique_ptr<RecipeStore> open() override
    {
        auto store = std::make_unique<PostgresRecipeStore>();
        // An empty URI, from a database that could not be created, fails without attempting to
        // open.
        const Outcome<void> opened = m_uri.isEmpty() ? Failure{} : store->open(m_uri);
        if (!opened) {
            qWarning("cannot open the server store: %s", qPrintable(opened.failure().reason));
            return nullptr;
        }
        return store;
    }
    bool exec(const QString &sql) override { return m_server.exec(m_database, sql); }
    QList<QStringList> rows(const QString &sql) override { return m_server.rows(m_database, sql); }

private:
    PgServer &m_server;
    QString m_database;
    QString m_uri;
};

} // namespace

std::unique_ptr<StoreBackend> StoreBackend::make(const QString &kind, PgServer *server)
{
    // Any kind other than "postgres" gives SQLite; server is dereferenced only for "postgres", so
    // it must not be null then.
    if (kind == QLatin1String("postgres"))
        return std::make_unique<PostgresBackend>(*server);
    return std::make_unique<SqliteBackend>();
}

void StoreBackend::addKindRows()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : kinds())
        QTest::newRow(qPrintable(kind)) << kind;
}
