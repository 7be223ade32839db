#include "app/startup.h"
#include "store/bookchoice.h"
#include "store/postgresrecipestore.h"
#include "store/sqliterecipestore.h"
#include "support/fakedesktop.h"
#include "support/pgserver.h"
#include "support/shortbusytimeout.h"
#include "support/testdatahome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Which recipe book start-up opens, and what it does when the shared one cannot be had.
class BookStartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void chosenBook_data();
    void chosenBook();
    void sharedBookOpens();
    void fileGivenOnTheCommandLine();
    void databaseValue_data();
    void databaseValue();
    void serverErrorHidesThePassword_data();
    void serverErrorHidesThePassword();
    void unreachableServer_data();
    void unreachableServer();
    void passwordAskedOnce_data();
    void passwordAskedOnce();
    void databaseUriRequiresEncryption();

private:
    std::unique_ptr<PgServer> m_server;
    QTemporaryDir m_settingsFolder;
};

void BookStartupTest::initTestCase()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    m_server = std::make_unique<PgServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
    QVERIFY(m_server->exec(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE bar LOGIN PASSWORD 'secret'")));
    QVERIFY(m_server->exec(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE bars OWNER bar")));
}

void BookStartupTest::cleanupTestCase()
{
    m_server.reset();
}

void BookStartupTest::chosenBook_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("book");
    const QString server = QStringLiteral("postgresql://till@bar.example/recipes");
    QTest::newRow("nothing chosen") << QString() << QStringList{"brewlio"} << QString();
    QTest::newRow("saved") << server << QStringList{"brewlio"} << server;
    QTest::newRow("command line over saved") << server << QStringList{"brewlio", "--database", "postgresql:///other"}
                                             << QStringLiteral("postgresql:///other");
    QTest::newRow("command line, one word")
        << QString() << QStringList{"brewlio", "--database=/srv/bar.rsd"} << QStringLiteral("/srv/bar.rsd");
    QTest::newRow("other arguments") << server << QStringList{"brewlio", "-style", "fusion"} << server;
}

void BookStartupTest::chosenBook()
{
    QFETCH(QString, saved);
    QFETCH(QStringList, arguments);
    QFETCH(QString, book);
    BookChoice::save(saved);
    QCOMPARE(chosenRecipeBook(arguments), book);
}

void BookStartupTest::sharedBookOpens()
{
    TestDataHome home;
    FakeDesktop desktop;
    const QString uri = m_server->createDatabase(QStringLiteral("opens"));
    const std::unique_ptr<RecipeStore> store = openRecipeBook(desktop, uri, ShortBusyTimeoutMs);
    QVERIFY(dynamic_cast<PostgresRecipeStore *>(store.get()));
    QCOMPARE(desktop.messages, QStringList());
    QCOMPARE(desktop.choices, QStringList());
    QCOMPARE(desktop.beeps, 1);
    QVERIFY(store->add(Recipe{0, QStringLiteral("Alcoholic"), QStringLiteral("Irish Coffee"), {}, {}, {}}));
    QCOMPARE(m_server->rows(QStringLiteral("opens"), QStringLiteral("SELECT name FROM Items")),
             QList<QStringList>{{QStringLiteral("Irish Coffee")}});
    QVERIFY(!QFile::exists(home.databaseFile()));
}

void BookStartupTest::fileGivenOnTheCommandLine()
{
    TestDataHome home;
    FakeDesktop desktop;
    const QString file = home.path() + QStringLiteral("/till/bar one.rsd");
    const std::unique_ptr<RecipeStore> store = openRecipeBook(desktop, file, ShortBusyTimeoutMs);
    QVERIFY(dynamic_cast<SqliteRecipeStore *>(store.get()));
    QVERIFY(QFile::exists(file));
    QVERIFY(!QFile::exists(home.databaseFile()));
}

void BookStartupTest::databaseValue_data()
{
    QTest::addColumn<QString>("value"); // "%1" stands for the working directory, with the home in it
    QTest::addColumn<QString>("opened"); // the file opened, in the working directory; empty: refused
    QTest::addColumn<QString>("named"); // in the refusal
    QTest::newRow("relative path") << QStringLiteral("books/north.rsd") << QStringLiteral("books/north.rsd")
                                   << QString();
    QTest::newRow("colon in a file name")
        << QStringLiteral("bar:north.rsd") << QStringLiteral("bar:north.rsd") << QString();
    QTest::newRow("folder named like a scheme")
        << QStringLiteral("./a://b/x.rsd") << QStringLiteral("a:/b/x.rsd") << QString();
    QTest::newRow("in the home") << QStringLiteral("~/x.rsd") << QStringLiteral("home/x.rsd") << QString();
    QTest::newRow("mistyped scheme") << QStringLiteral("postgresq://localhost/recipes") << QString()
                                     << QStringLiteral("postgresq://localhost/recipes");
    QTest::newRow("file URI") << QStringLiteral("file://%1/x.rsd") << QString() << QStringLiteral("file://%1/x.rsd");
    QTest::newRow("file URI, one slash") << QStringLiteral("file:%1/x.rsd") << QString()
                                         << QStringLiteral("file:%1/x.rsd");
    QTest::newRow("web address") << QStringLiteral("http://x") << QString() << QStringLiteral("http://x");
    QTest::newRow("scheme in capitals") << QStringLiteral("POSTGRES://localhost/recipes") << QString()
                                        << QStringLiteral("POSTGRES://localhost/recipes");
    QTest::newRow("scheme alone") << QStringLiteral("postgresql:") << QString() << QStringLiteral("postgresql:");
    QTest::newRow("scheme, one slash") << QStringLiteral("postgresql:/localhost/recipes") << QString()
                                       << QStringLiteral("postgresql:/localhost/recipes");
    // A password in the value is not shown.
    QTest::newRow("password after the user") << QStringLiteral("postgresq://bar:hunter2@localhost/recipes") << QString()
                                             << QStringLiteral("postgresq://bar:*****@localhost/recipes");
    QTest::newRow("password as a parameter")
        << QStringLiteral("POSTGRES://localhost/recipes?password=hunter2&a=b") << QString()
        << QStringLiteral("POSTGRES://localhost/recipes?password=*****&a=b");
}

void BookStartupTest::databaseValue()
{
    QFETCH(QString, value);
    QFETCH(QString, opened);
    QFETCH(QString, named);
    TestDataHome home;
    QTemporaryDir workingDir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingDir.path()));
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(workingDir.filePath(QStringLiteral("home"))));
    FakeDesktop desktop;
    const QString book = value.contains(QLatin1String("%1")) ? value.arg(workingDir.path()) : value;
    const std::unique_ptr<RecipeStore> store = openRecipeBook(desktop, book, ShortBusyTimeoutMs);
    qputenv("HOME", previousHome);
    QDir::setCurrent(previous);
    QStringList created;
    for (QDirIterator it(workingDir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        created << QDir(workingDir.path()).relativeFilePath(it.next());
    QVERIFY(!QFile::exists(home.databaseFile()));
    if (opened.isEmpty()) {
        QCOMPARE(store.get(), nullptr);
        QCOMPARE(created, QStringList());
        QCOMPARE(desktop.messages.size(), 1);
        QVERIFY2(desktop.messages[0].startsWith(QStringLiteral("Could not connect\n\n")),
                 qPrintable(desktop.messages[0]));
        QVERIFY2(desktop.messages[0].contains(named.arg(workingDir.path())), qPrintable(desktop.messages[0]));
        QVERIFY2(!desktop.messages[0].contains(QStringLiteral("hunter2")), qPrintable(desktop.messages[0]));
        return;
    }
    const auto *file = dynamic_cast<SqliteRecipeStore *>(store.get());
    QVERIFY(file);
    QCOMPARE(file->file(), QDir(workingDir.path()).filePath(opened));
    QVERIFY(created.contains(opened));
}

void BookStartupTest::serverErrorHidesThePassword_data()
{
    QTest::addColumn<QString>("uri"); // libpq's reason quotes it, or a part of it
    QTest::addColumn<QString>("named"); // in the reason
    QTest::newRow("address not closed") << QStringLiteral("postgresql://bar:hunter2@[::1/recipes")
                                        << QStringLiteral("postgresql://bar:*****@[::1/recipes");
    QTest::newRow("bad escape in the password")
        << QStringLiteral("postgresql://bar:hunter2%zz@localhost/recipes") << QStringLiteral("\"*****\"");
    QTest::newRow("escaped password, address not closed") << QStringLiteral("postgres://bar:hunter%32@[::1/recipes")
                                                          << QStringLiteral("postgres://bar:*****@[::1/recipes");
    QTest::newRow("password parameter, address not closed")
        << QStringLiteral("postgresql://[::1/recipes?password=hunter2")
        << QStringLiteral("postgresql://[::1/recipes?password=*****");
    QTest::newRow("client key's password, address not closed")
        << QStringLiteral("postgresql://[::1/recipes?sslmode=verify-full&sslpassword=hunter2")
        << QStringLiteral("postgresql://[::1/recipes?sslmode=verify-full&sslpassword=*****");
}

void BookStartupTest::serverErrorHidesThePassword()
{
    QFETCH(QString, uri);
    QFETCH(QString, named);
    TestDataHome home;
    FakeDesktop desktop;
    const std::unique_ptr<RecipeStore> store = openRecipeBook(desktop, uri, ShortBusyTimeoutMs);
    QCOMPARE(desktop.choices.size(), 3);
    const QString reason = desktop.choices[0];
    QVERIFY2(reason.startsWith(QStringLiteral("Could not connect\n\n")), qPrintable(reason));
    QVERIFY2(reason.contains(named), qPrintable(reason));
    QVERIFY2(!reason.contains(QStringLiteral("hunter")), qPrintable(reason));
    QCOMPARE(desktop.passwordPrompts, QStringList());
}

void BookStartupTest::unreachableServer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("local");
    QTest::newRow("open this computer's book") << 0 << true;
    QTest::newRow("keep the shared book") << 1 << false;
    QTest::newRow("question closed") << -1 << false;
}

void BookStartupTest::unreachableServer()
{
    QFETCH(int, answer);
    QFETCH(bool, local);
    TestDataHome home;
    FakeDesktop desktop;
    desktop.chooseAnswers = {answer};
    const QString uri = QStringLiteral("postgresql:///nobook?host=/nonexistent/folder");
    const std::unique_ptr<RecipeStore> store = openRecipeBook(desktop, uri, ShortBusyTimeoutMs);
    QVERIFY(store);
    QCOMPARE(desktop.choices.size(), 3);
    QVERIFY2(desktop.choices[0].startsWith(QStringLiteral("Could not connect\n\n")), qPrintable(desktop.choices[0]));
    QVERIFY2(desktop.choices[0].contains(QStringLiteral("No such file or directory")), qPrintable(desktop.choices[0]));
    QCOMPARE(desktop.choices.mid(1),
             (QStringList{QStringLiteral("Open This Computer's Book"), QStringLiteral("Keep the Shared Book")}));
    QCOMPARE(desktop.passwordPrompts, QStringList());
    QCOMPARE(QFile::exists(home.databaseFile()), local);
    QCOMPARE(bool(dynamic_cast<SqliteRecipeStore *>(store.get())), local);
    if (!local) {
        QVERIFY(store->find(1).failedWith(Failure::Unreachable));
    }
}

void BookStartupTest::passwordAskedOnce_data()
{
    QTest::addColumn<QString>("inKeyring"); // null: none kept
    QTest::addColumn<bool>("keyringAvailable");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("keep"); // the answer to keeping the typed one in the keyring
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<QString>("keptAfter");
    QTest::addColumn<QStringList>("said");
    const QString keyringFailed = QStringLiteral(
        "The desktop's keyring could not keep the password; Brewlio asks for it again at the next start.");
    QTest::newRow("typed, kept") << QString() << true << QStringList{"secret"} << 0 << true << 1
                                 << QStringLiteral("secret") << QStringList();
    QTest::newRow("typed, asked each time")
        << QString() << true << QStringList{"secret"} << 1 << true << 1 << QString() << QStringList();
    QTest::newRow("typed, no keyring") << QString() << false << QStringList{"secret"} << 0 << true << 1 << QString()
                                       << QStringList{keyringFailed};
    QTest::newRow("from the keyring") << QStringLiteral("secret") << true << QStringList() << -1 << true << 0
                                      << QStringLiteral("secret") << QStringList();
    QTest::newRow("keyring's is old") << QStringLiteral("old") << true << QStringList{"secret"} << 0 << true << 1
                                      << QStringLiteral("secret") << QStringList();
    QTest::newRow("typed wrong, asked once")
        << QString() << true << QStringList{"wrong", "secret"} << 0 << false << 1 << QString() << QStringList();
    QTest::newRow("cancelled") << QString() << true << QStringList() << 0 << false << 1 << QString() << QStringList();
}

void BookStartupTest::passwordAskedOnce()
{
    QFETCH(QString, inKeyring);
    QFETCH(bool, keyringAvailable);
    QFETCH(QStringList, typed);
    QFETCH(int, keep);
    QFETCH(bool, opened);
    QFETCH(int, prompts);
    QFETCH(QString, keptAfter);
    QFETCH(QStringList, said);
    TestDataHome home;
    FakeDesktop desktop;
    const QString uri = QStringLiteral("postgresql://bar@127.0.0.1:%1/bars").arg(m_server->port());
    if (!inKeyring.isNull())
        desktop.keyring.insert(uri, inKeyring);
    desktop.keyringAvailable = keyringAvailable;
    desktop.passwordAnswers = typed;
    // Keeping the password; then, when it failed, staying with the shared book.
    desktop.chooseAnswers = {opened ? keep : 1};
    qunsetenv("PGPASSWORD");
    const std::unique_ptr<RecipeStore> store = openRecipeBook(desktop, uri, ShortBusyTimeoutMs);
    QCOMPARE(desktop.passwordPrompts.size(), prompts);
    QCOMPARE(bool(store->list(QStringLiteral("Alcoholic"), [](QByteArrayView, qint64) {})), opened);
    QCOMPARE(desktop.keyring.value(uri), keptAfter);
    QCOMPARE(desktop.messages, said);
    QCOMPARE(desktop.choices.value(0).startsWith(QStringLiteral("Keep this password")), opened && prompts == 1);
}

// This test's server speaks no TLS: a book given on the command line that requires it is refused
// with libpq's reason, and no password is asked for it.
void BookStartupTest::databaseUriRequiresEncryption()
{
    TestDataHome home;
    FakeDesktop desktop;
    desktop.chooseAnswers = {1};
    const QString uri = QStringLiteral("postgresql://bar@127.0.0.1:%1/bars?sslmode=verify-full&sslrootcert=%2")
                            .arg(m_server->port())
                            .arg(home.path() + QStringLiteral("/ca.crt"));
    // Would let a connection without TLS in, were sslmode lost on the way.
    qputenv("PGPASSWORD", "secret");
    const auto unset = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
    const std::unique_ptr<RecipeStore> store = openRecipeBook(
        desktop, chosenRecipeBook({QStringLiteral("brewlio"), QStringLiteral("--database"), uri}), ShortBusyTimeoutMs);
    QCOMPARE(desktop.choices.size(), 3);
    QVERIFY2(desktop.choices[0].startsWith(QStringLiteral("Could not connect\n\n")), qPrintable(desktop.choices[0]));
    QVERIFY2(desktop.choices[0].contains(QStringLiteral("server does not support SSL, but SSL was required")),
             qPrintable(desktop.choices[0]));
    QCOMPARE(desktop.passwordPrompts, QStringList());
    QVERIFY(store->find(1).failedWith(Failure::Unreachable));
}

QTEST_GUILESS_MAIN(BookStartupTest)
#include "tst_bookstartup.moc"
