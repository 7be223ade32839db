// Export and import of the recipe file through the main window's commands, next to the least each
// must do: SQLite reading the five fields of every recipe and the bytes written to a file, and
// SQLite inserting the recipes in one transaction.

#include "benchdata.h"
#include "main_window/mainwindow.h"
#include "pairedtiming.h"
#include "platform/desktop/desktop.h"
#include "store/sqliterecipestore.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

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
    int choose(const QString &, const QStringList &, int) override { return -1; }
    std::optional<QString> password(const QString &) override { return std::nullopt; }
    std::optional<QString> keyringPassword(const QString &) override { return std::nullopt; }
    bool keepInKeyring(const QString &, const QString &) override { return false; }
    std::unique_ptr<ScreenAwake> keepScreenAwake(const QString &) override { return std::make_unique<ScreenAwake>(); }

    QString file;
    QStringList messages;
};

// Every recipe as a JSON object of its five fields, dumped row by row into a file, as SQLite's
// shell does with -json.
void rawExport(sqlite3 *db, const QString &file)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT json_object('category',category,'name',name,'yield',yield,'ingredients',ingredients,"
                       "'preparation',preparation) FROM Items",
                       -1, &statement, nullptr);
    FILE *out = std::fopen(QFile::encodeName(file).constData(), "wb");
    std::fputs("[", out);
    for (const char *separator = "\n"; sqlite3_step(statement) == SQLITE_ROW; separator = ",\n") {
        std::fputs(separator, out);
        std::fwrite(sqlite3_column_text(statement, 0), 1, size_t(sqlite3_column_bytes(statement, 0)), out);
    }
    std::fputs("\n]\n", out);
    std::fclose(out);
    sqlite3_finalize(statement);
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
    const int recipes = int(state.range(0));
    const QString file = BenchData::recipeDatabase(recipes);
    SqliteRecipeStore store;
    BenchData::openStore(store, file);
    ScriptedDesktop desktop;
    desktop.file = BenchData::temporaryFile(QStringLiteral("export.json"));
    MainWindow window(store, desktop);
    sqlite3 *raw = BenchData::openDatabase(file);
    const QString rawFile = BenchData::temporaryFile(QStringLiteral("export.raw"));
    // What the export itself takes, beyond the window and its list.
    BenchData::resetPeakMemory();
    const double before = BenchData::peakMemoryMB();
    PairedTiming timing;
    for (auto _ : state)
        timing.time(
            state, [&] { rawExport(raw, rawFile); }, [&] { trigger(window, "FileExportRecipes"); });
    sqlite3_close(raw);
    if (!desktop.messages.isEmpty() || QFile(desktop.file).size() == 0)
        state.SkipWithError("the export failed");
    state.counters["recipes"] = recipes;
    timing.report(state, "raw_ms", "export_ms");
    state.counters["peak_MB"] = BenchData::peakMemoryMB();
    state.counters["peak_rise_MB"] = BenchData::peakMemoryMB() - before;
}
BENCHMARK(BM_ExportAgainstRawExport)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

// Into an empty database, each recipe new.
void BM_ImportAgainstRawInsert(benchmark::State &state)
{
    const int recipes = int(state.range(0));
    const QString source = BenchData::recipeDatabase(recipes);
    const QString target = BenchData::temporaryFile(QStringLiteral("import.rsd"));
    const QString rawTarget = BenchData::temporaryFile(QStringLiteral("import-raw.rsd"));
    ScriptedDesktop desktop;
    desktop.file = BenchData::temporaryFile(QStringLiteral("import.json"));
    {
        SqliteRecipeStore store;
        BenchData::openStore(store, source);
        MainWindow window(store, desktop);
        trigger(window, "FileExportRecipes");
    }
    sqlite3 *from = BenchData::openDatabase(source);
    // What the import itself takes, the file's bytes and what is parsed from them included.
    BenchData::resetPeakMemory();
    const double before = BenchData::peakMemoryMB();
    PairedTiming timing;
    for (auto _ : state) {
        emptyItems(target);
        emptyItems(rawTarget);
        SqliteRecipeStore store;
        BenchData::openStore(store, target);
        MainWindow window(store, desktop);
        sqlite3 *raw = BenchData::openDatabase(rawTarget);
        timing.time(
            state, [&] { rawImport(from, raw); }, [&] { trigger(window, "FileImportRecipes"); });
        sqlite3_close(raw);
    }
    sqlite3_close(from);
    if (desktop.messages.value(desktop.messages.size() - 1)
        != QStringLiteral("%1 recipes imported, 0 already present").arg(recipes))
        state.SkipWithError(qPrintable(QStringLiteral("the import said: ") + desktop.messages.join(QLatin1Char('\n'))));
    state.counters["recipes"] = recipes;
    timing.report(state, "raw_ms", "import_ms");
    state.counters["peak_MB"] = BenchData::peakMemoryMB();
    state.counters["peak_rise_MB"] = BenchData::peakMemoryMB() - before;
}
BENCHMARK(BM_ImportAgainstRawInsert)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
