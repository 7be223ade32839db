#include "app/startup.h"

#include "app/commandline.h"
#include "app/translation.h"
#include "main_window/mainwindow.h"
#include "main_window/recipebookdialog.h"
#include "platform/database/pgconnection.h"
#include "platform/desktop/qtdesktop.h"
#include "platform/desktop/resourcefolder.h"
#include "store/bookchoice.h"
#include "store/postgresrecipestore.h"
#include "store/recipebackups.h"
#include "store/sqliterecipestore.h"
#include "store/unconnectedrecipestore.h"

#include <QApplication>
#include <QIcon>

#include <fontconfig/fontconfig.h>

#include <future>

std::unique_ptr<SqliteRecipeStore> openRecipeStore(Desktop &desktop, int busyTimeoutMs, const QString &file)
{
    auto store = std::make_unique<SqliteRecipeStore>(busyTimeoutMs);
    if (!store->open(file.isEmpty() ? SqliteRecipeStore::defaultFile() : file)) {
        // A book of ours too damaged to open goes to the window, which offers its newest backup;
        // any other file that is not a database is left alone.
        if (store->isDamaged() && RecipeBackups::newestUsable(RecipeBackups::listFor(store->file())))
            return store;
        desktop.message(QCoreApplication::translate("Startup", "Could not connect"));
        return nullptr;
    }
    desktop.beep();
    if (const Outcome<void> table = store->ensureItemsTable(); !table)
        desktop.message(
            QCoreApplication::translate("Startup", "Couldn't create Items table: %1").arg(table.failure().reason));
    return store;
}

QString chosenRecipeBook(const QStringList &arguments)
{
    // The saved choice is read only when this run names no book of its own.
    const std::optional<QString> given = readCommandLine(arguments).database;
    return given ? *given : BookChoice::saved();
}

namespace {

// The keyring's password, else the user's, kept in the keyring when the user wants. The outcome of
// the last try to open, which was failed when nothing was tried.
Outcome<void> openWithPassword(Desktop &desktop, PostgresRecipeStore &shared, const QString &book, Outcome<void> failed)
{
    if (const std::optional<QString> kept = desktop.keyringPassword(book)) {
        failed = shared.open(book, *kept);
        if (failed)
            return failed;
    }
    const std::optional<QString> password = desktop.password(RecipeBookDialog::passwordPrompt());
    if (!password)
        return failed;
    const Outcome<void> opened = shared.open(book, *password);
    if (!opened)
        return opened;
    const int keep = desktop.choose(
        QCoreApplication::translate("Startup", "Keep this password in the desktop's keyring?"),
        {QCoreApplication::translate("Startup", "Keep It"), QCoreApplication::translate("Startup", "Ask Each Time")});
    if (keep == 0 && !desktop.keepInKeyring(book, *password))
        desktop.message(QCoreApplication::translate("Startup",
                                                    "The desktop's keyring could not keep the password; "
                                                    "Brewlio asks for it again at the next start."));
    return opened;
}

} // namespace

std::unique_ptr<RecipeStore> openRecipeBook(Desktop &desktop, const QString &book, int busyTimeoutMs)
{
    if (BookChoice::isOtherUri(book)) {
        desktop.message(QCoreApplication::translate("Startup",
                                                    "Could not connect\n\n%1 is neither a file nor a PostgreSQL "
                                                    "connection URI (postgresql://... or postgres://...).")
                            .arg(PgConnection::withoutPassword(book)));
        return nullptr;
    }
    // The store and its backups name the book by this path; resolved once, they agree on its folder.
    if (!BookChoice::isServer(book))
        return openRecipeStore(desktop, busyTimeoutMs, book.isEmpty() ? book : BookChoice::absoluteFile(book));
    auto shared = std::make_unique<PostgresRecipeStore>();
    Outcome<void> opened = shared->open(book);
    if (!opened && shared->passwordNeeded())
        opened = openWithPassword(desktop, *shared, book, opened);
    if (opened) {
        desktop.beep();
        return shared;
    }
    const int answer
        = desktop.choose(QCoreApplication::translate("Startup", "Could not connect\n\n%1").arg(opened.failure().reason),
                         {QCoreApplication::translate("Startup", "Open This Computer's Book"),
                          QCoreApplication::translate("Startup", "Keep the Shared Book")});
    if (answer == 0)
        return openRecipeStore(desktop, busyTimeoutMs);
    return shared;
}

int runBrewlio(int &argc, char **argv)
{
    if (const std::optional<int> status = answerCommandLine(argc, argv))
        return *status;
    // fontconfig takes about as long to read its configuration as the application takes to be
    // created; Qt would otherwise wait for it at the first text it lays out.
    auto fontConfig = std::async(std::launch::async, [] { FcInit(); });
    QApplication app(argc, argv);
    const Translation translation(QLocale::system());
    // Also the message boxes' title. No display name: Qt would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("Brewlio"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.brewlio"));
    QApplication::setWindowIcon(QIcon(resourcePicture(QStringLiteral("brewlio.png"))));
    decodeResourcePictureAhead(MainWindow::cupPictureFile());
    QtDesktop desktop;
    std::unique_ptr<RecipeStore> store
        = openRecipeBook(desktop, chosenRecipeBook(QApplication::arguments()), SqliteRecipeStore::DefaultBusyTimeoutMs);
    fontConfig.wait();
    const Session session = showMainWindow(std::move(store), desktop);
    return app.exec();
}

Session showMainWindow(std::unique_ptr<RecipeStore> store, Desktop &desktop)
{
    Session session;
    session.store = std::move(store);
    // A shared book is kept on its server, and backed up there.
    if (auto *local = dynamic_cast<SqliteRecipeStore *>(session.store.get()))
        session.backups = std::make_unique<RecipeBackups>(*local);
    if (!session.store)
        session.store = std::make_unique<UnconnectedRecipeStore>();
    session.window = std::make_unique<MainWindow>(*session.store, desktop, session.backups.get(), [] {
        return SqliteRecipeStore::openExisting(SqliteRecipeStore::defaultFile());
    });
    if (session.backups)
        session.backups->startAutomatic();
    session.window->show();
    return session;
}
