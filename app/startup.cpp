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
        desktop.message(QStringLiteral("Could not connect"));
        return nullptr;
    }
    desktop.beep();
    if (!store->ensureItemsTable())
        desktop.message(QStringLiteral("Couldn't create Items table: ") + store->lastError());
    return store;
}

QString chosenRecipeBook(const QStringList &arguments)
{
    return readCommandLine(arguments).database.value_or(BookChoice::saved());
}

namespace {

// The keyring's password, else the user's, kept in the keyring when the user wants.
bool openWithPassword(Desktop &desktop, PostgresRecipeStore &shared, const QString &book)
{
    if (const std::optional<QString> kept = desktop.keyringPassword(book); kept && shared.open(book, *kept))
        return true;
    const std::optional<QString> password = desktop.password(RecipeBookDialog::passwordPrompt());
    if (!password || !shared.open(book, *password))
        return false;
    const int keep = desktop.choose(QStringLiteral("Keep this password in the desktop's keyring?"),
                                    {QStringLiteral("Keep It"), QStringLiteral("Ask Each Time")});
    if (keep == 0 && !desktop.keepInKeyring(book, *password))
        desktop.message(QStringLiteral("The desktop's keyring could not keep the password; Brewlio asks for it "
                                       "again at the next start."));
    return true;
}

} // namespace

std::unique_ptr<RecipeStore> openRecipeBook(Desktop &desktop, const QString &book, int busyTimeoutMs)
{
    if (BookChoice::isOtherUri(book)) {
        desktop.message(QStringLiteral("Could not connect\n\n")
                        + QCoreApplication::translate("Startup",
                                                      "%1 is neither a file nor a PostgreSQL connection URI "
                                                      "(postgresql://... or postgres://...).")
                              .arg(PgConnection::withoutPassword(book)));
        return nullptr;
    }
    // The store and its backups name the book by this path; resolved once, they agree on its folder.
    if (!BookChoice::isServer(book))
        return openRecipeStore(desktop, busyTimeoutMs, book.isEmpty() ? book : BookChoice::absoluteFile(book));
    auto shared = std::make_unique<PostgresRecipeStore>();
    bool opened = shared->open(book);
    if (!opened && shared->passwordNeeded())
        opened = openWithPassword(desktop, *shared, book);
    if (opened) {
        desktop.beep();
        return shared;
    }
    const int answer
        = desktop.choose(QStringLiteral("Could not connect\n\n") + shared->lastError(),
                         {QStringLiteral("Open This Computer's Book"), QStringLiteral("Keep the Shared Book")});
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
    session.window = std::make_unique<MainWindow>(session.store.get(), desktop, session.backups.get(), [] {
        return SqliteRecipeStore::openExisting(SqliteRecipeStore::defaultFile());
    });
    if (session.backups)
        session.backups->startAutomatic();
    session.window->show();
    return session;
}
