// Export and import of the recipe file through the main window's commands, next to the least each
// must do: SQLite reading the five fields of every recipe and the bytes written to a file, and
// SQLite inserting the recipes in one transaction.

#include "benchdata.h"
#include "main_window/mainwindow.h"
#include "platform/desktop.h"
#include "store/sqliterecipestore.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int Recipes = 10000;

// Answers every file dialog with one file, and keeps what it is told.
class ScriptedDesktop : public Desktop
{
public:
    void message(const QString &text) override { messages << text; }
    void beep() override { }
    std::optional<QString> saveFileName(const QString &, const QString &) override { return file; }
    std::optional<QString> openFileName(const QString &) override { return file; }
    bool pageSetup(QPrinter &) override { return false; }
    bool printDialog(QPrinter &) override { return false; }
    bool question(const QString &) override { return false; }
    int choose(const QString &, const QStringList &) override { return -1; }
    std::optional<QString> password(const QString &) override { return std::nullopt; }
    std::optional<QString> keyringPassword(const QString &) override { return std::nullopt; }
    bool keepInKeyring(const QString &, const QString &) override { return false; }

    QString file;
    QStringList messages;
};

double seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Every field of every recipe read, and as many bytes written to a file.
void rawExport(sqlite3 *db, const QString &file)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT category,name,yield,ingredients,preparation FROM Items", -1, &statement, nullptr);
    std::string bytes;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < 5; ++column)
            bytes.append(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                         size_t(sqlite3_column_bytes(statement, column)));
    }
    sqlite3_finalize(statement);
    FILE *out = std::fopen(QFile::encodeName(file).constData(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// The same recipes inserted into the empty table of db, in one transaction.
void rawImport(sqlite3 *from, sqlite3 *db)
{
    sqlite3_stmt *read = nullptr;
    sqlite3_prepare_v2(from, "SELECT category,name,yield,ingredients,preparation FROM Items", -1, &read, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Items(category,name,yield,ingredients,preparation) VALUES(?,?,?,?,?)", -1,
                       &insert, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        for (int column = 0; column < 5; ++column)
            sqlite3_bind_text(insert, column + 1, reinterpret_cast<const char *>(sqlite3_column_text(read, column)),
                              sqlite3_column_bytes(read, column), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_finalize(read);
}

void emptyItems(const QString &file)
{
    sqlite3 *db = BenchData::openDatabase(file);
    sqlite3_exec(db, "DROP TABLE IF EXISTS Items", nullptr, nullptr, nullptr);
    sqlite3_exec(db, SqliteRecipeStore::CreateItemsTable, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// As the user does it: through the menu, with all the window does around the command.
void trigger(MainWindow &window, const char *command)
{
    window.findChild<QAction *>(QLatin1String(command))->trigger();
}

void BM_ExportAgainstRawExport(benchmark::State &state)
{
    const QString file = BenchData::recipeDatabase(Recipes);
    SqliteRecipeStore store;
    store.open(file);
    ScriptedDesktop desktop;
    desktop.file = BenchData::temporaryFile(QStringLiteral("export.json"));
    MainWindow window(&store, desktop);
    sqlite3 *raw = BenchData::openDatabase(file);
    const QString rawFile = BenchData::temporaryFile(QStringLiteral("export.raw"));
    double rawTotal = 0;
    double exportTotal = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rawExport(raw, rawFile);
        const auto rawDone = std::chrono::steady_clock::now();
        trigger(window, "FileExportRecipes");
        const auto exportDone = std::chrono::steady_clock::now();
        rawTotal += seconds(rawDone - start);
        exportTotal += seconds(exportDone - rawDone);
        state.SetIterationTime(seconds(exportDone - rawDone));
    }
    sqlite3_close(raw);
    if (!desktop.messages.isEmpty() || QFile(desktop.file).size() == 0)
        state.SkipWithError("the export failed");
    const double rounds = double(state.iterations());
    state.counters["recipes"] = Recipes;
    state.counters["raw_ms"] = rawTotal * 1000 / rounds;
    state.counters["export_ms"] = exportTotal * 1000 / rounds;
    state.counters["ratio"] = exportTotal / rawTotal;
}
BENCHMARK(BM_ExportAgainstRawExport)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

// Into an empty database, each recipe new.
void BM_ImportAgainstRawInsert(benchmark::State &state)
{
    const QString source = BenchData::recipeDatabase(Recipes);
    const QString target = BenchData::temporaryFile(QStringLiteral("import.rsd"));
    const QString rawTarget = BenchData::temporaryFile(QStringLiteral("import-raw.rsd"));
    ScriptedDesktop desktop;
    desktop.file = BenchData::temporaryFile(QStringLiteral("import.json"));
    {
        SqliteRecipeStore store;
        store.open(source);
        MainWindow window(&store, desktop);
        trigger(window, "FileExportRecipes");
    }
    sqlite3 *from = BenchData::openDatabase(source);
    double rawTotal = 0;
    double importTotal = 0;
    for (auto _ : state) {
        emptyItems(target);
        emptyItems(rawTarget);
        SqliteRecipeStore store;
        store.open(target);
        MainWindow window(&store, desktop);
        sqlite3 *raw = BenchData::openDatabase(rawTarget);
        const auto start = std::chrono::steady_clock::now();
        rawImport(from, raw);
        const auto rawDone = std::chrono::steady_clock::now();
        trigger(window, "FileImportRecipes");
        const auto importDone = std::chrono::steady_clock::now();
        sqlite3_close(raw);
        rawTotal += seconds(rawDone - start);
        importTotal += seconds(importDone - rawDone);
        state.SetIterationTime(seconds(importDone - rawDone));
    }
    sqlite3_close(from);
    if (desktop.messages.value(desktop.messages.size() - 1)
        != QStringLiteral("10000 recipes imported, 0 already present"))
        state.SkipWithError(qPrintable(QStringLiteral("the import said: ") + desktop.messages.join(QLatin1Char('\n'))));
    const double rounds = double(state.iterations());
    state.counters["recipes"] = Recipes;
    state.counters["raw_ms"] = rawTotal * 1000 / rounds;
    state.counters["import_ms"] = importTotal * 1000 / rounds;
    state.counters["ratio"] = importTotal / rawTotal;
}
BENCHMARK(BM_ImportAgainstRawInsert)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

} // namespace
