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
    void speaksTheDesktopsLanguage_data();
    void speaksTheDesktopsLanguage();
    void anAnswerNotWrittenFails_data();
    void anAnswerNotWrittenFails();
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

// The languages as the desktop gives them, each "NAME=value"; the caller's own are left out.
// Standard output goes to the file given, when one is.
Answer ask(const QStringList &arguments, const QStringList &languages = {}, const QString &output = {})
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without a display a program that went on to make its window would abort.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (!languages.isEmpty()) {
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            environment.remove(QString::fromLatin1(name));
    }
    for (const QString &language : languages)
        environment.insert(language.section(QLatin1Char('='), 0, 0), language.section(QLatin1Char('='), 1));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess brewlio;
    brewlio.setProcessEnvironment(environment);
    brewlio.setWorkingDirectory(home.path());
    if (!output.isEmpty())
        brewlio.setStandardOutputFile(output);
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
    QTest::newRow("Qt's own options of X11")
        << QStringList{"-title", "North till", "-icon", "cup", "--version"} << 0 << version << QByteArray();
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << QByteArray()
                                    << "brewlio: Unknown option 'frobnicate'.\n" + Hint;
    QTest::newRow("unknown option after a book")
        << QStringList{"--database=book.rsd", "-x"} << 2 << QByteArray() << "brewlio: Unknown option 'x'.\n" + Hint;
    QTest::newRow("missing value") << QStringList{"--database"} << 2 << QByteArray()
                                   << "brewlio: Missing value after '--database'.\n" + Hint;
    QTest::newRow("empty value") << QStringList{"--database="} << 2 << QByteArray()
                                 << "brewlio: Missing value after '--database'.\n" + Hint;
    QTest::newRow("empty value, apart") << QStringList{"--database", ""} << 2 << QByteArray()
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

void CommandLineTest::speaksTheDesktopsLanguage_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    const QStringList help{"--help"};
    const QString german = "Aufruf: brewlio [Optionen]";
    const QString english = "Usage: brewlio [options]";
    QTest::newRow("help in German") << QStringList{"LANGUAGE=de", "LANG=C.UTF-8"} << help << german;
    QTest::newRow("help in the language of LANG") << QStringList{"LANG=de_AT.UTF-8"} << help << german;
    QTest::newRow("a mistake in German") << QStringList{"LANGUAGE=de"} << QStringList{"book.rsd"}
                                         << "brewlio: Unerwartetes Argument \u00bbbook.rsd\u00ab.";
    QTest::newRow("the first language listed")
        << QStringList{"LANGUAGE=fr:de"} << help << "Utilisation\u00a0: brewlio [options]";
    QTest::newRow("English listed first") << QStringList{"LANGUAGE=en_US:de"} << help << english;
    QTest::newRow("a language without a translation") << QStringList{"LANGUAGE=sv"} << help << english;
    QTest::newRow("the C locale") << QStringList{"LC_ALL=C"} << help << english;
}

void CommandLineTest::speaksTheDesktopsLanguage()
{
    QFETCH(QStringList, languages);
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    const Answer answer = ask(arguments, languages);
    QCOMPARE(answer.created, QStringList());
    QCOMPARE(QString::fromUtf8(answer.output + answer.errors).section(QLatin1Char('\n'), 0, 0), firstLine);
}

void CommandLineTest::anAnswerNotWrittenFails_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("version") << "--version";
    QTest::newRow("help") << "--help";
}

// As on a full disk: a script must not take the empty file for the answer.
void CommandLineTest::anAnswerNotWrittenFails()
{
    QFETCH(QString, option);
    const Answer answer = ask({option}, {}, QStringLiteral("/dev/full"));
    QCOMPARE(answer.status, 1);
    QVERIFY2(answer.errors.startsWith("brewlio: "), answer.errors.constData());
    QCOMPARE(answer.created, QStringList());
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
