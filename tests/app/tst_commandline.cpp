#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The installed program's command line, run as a shell would: what it prints, its exit status, and
// that answering it made no window and no file.
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void helpListsTheOptions();
};

namespace {

const QByteArray Hint = "Try 'brewlio --help' for more information.\n";

// Everything below the folder, relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

struct Answer
{
    int status = -1; // -1 for a crash
    QByteArray output;
    QByteArray errors;
    QStringList created;
};

Answer ask(const QStringList &arguments)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without a display a program that went on to make its window would abort.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess brewlio;
    brewlio.setProcessEnvironment(environment);
    brewlio.setWorkingDirectory(home.path());
    brewlio.start(QStringLiteral(BREWLIO_PROGRAM), arguments);
    Answer answer;
    if (!brewlio.waitForFinished(30000))
        return answer;
    answer.output = brewlio.readAllStandardOutput();
    answer.errors = brewlio.readAllStandardError();
    if (brewlio.exitStatus() == QProcess::NormalExit)
        answer.status = brewlio.exitCode();
    answer.created = filesUnder(home.path());
    return answer;
}

} // namespace

void CommandLineTest::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("errors");
    const QByteArray version = "Brewlio 1.0\n";
    QTest::newRow("version") << QStringList{"--version"} << 0 << version << QByteArray();
    QTest::newRow("version, short") << QStringList{"-v"} << 0 << version << QByteArray();
    QTest::newRow("Qt's own options stay allowed")
        << QStringList{"-style", "fusion", "-reverse", "--platform=offscreen", "--version"} << 0 << version
        << QByteArray();
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << QByteArray()
                                    << "brewlio: Unknown option 'frobnicate'.\n" + Hint;
    QTest::newRow("unknown option after a book")
        << QStringList{"--database=book.rsd", "-x"} << 2 << QByteArray() << "brewlio: Unknown option 'x'.\n" + Hint;
    QTest::newRow("missing value") << QStringList{"--database"} << 2 << QByteArray()
                                   << "brewlio: Missing value after '--database'.\n" + Hint;
    QTest::newRow("stray argument") << QStringList{"book.rsd"} << 2 << QByteArray()
                                    << "brewlio: Unexpected argument 'book.rsd'.\n" + Hint;
}

void CommandLineTest::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errors);
    const Answer answer = ask(arguments);
    QCOMPARE(answer.errors, errors);
    QCOMPARE(answer.output, output);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.created, QStringList());
}

void CommandLineTest::helpListsTheOptions()
{
    const Answer answer = ask({QStringLiteral("--help")});
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.errors, QByteArray());
    QCOMPARE(answer.created, QStringList());
    const QString help = QString::fromUtf8(answer.output);
    QVERIFY2(help.startsWith(QStringLiteral("Usage: brewlio [options]\n")), qPrintable(help));
    for (const char *option : {"--database <URI>", "-h, --help", "-v, --version"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    // Qt's own options are not ours to explain.
    QVERIFY2(!help.contains(QStringLiteral("style")), qPrintable(help));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
