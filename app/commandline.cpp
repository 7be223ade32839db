#include "app/commandline.h"

#include "app/translation.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Status 2 is what a shell script expects of a program it called wrongly.
constexpr int MistakeStatus = 2;
// As on a full disk: the help or version that was asked for is not where it was sent.
constexpr int NotWrittenStatus = 1;

// The options QApplication and its X11 platform take themselves, hidden from --help.
void acceptQtOptions(QCommandLineParser &parser)
{
    const char *const withValue[] = {"platform",
                                     "platformpluginpath",
                                     "platformtheme",
                                     "plugin",
                                     "qwindowgeometry",
                                     "qwindowicon",
                                     "qwindowtitle",
                                     "session",
                                     "display",
                                     "geometry",
                                     "name",
                                     "visual",
                                     "style",
                                     "stylesheet",
                                     "qmljsdebugger",
                                     "title",
                                     "icon"};
    const char *const flags[] = {"reverse", "widgetcount", "nograb", "dograb"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString program(const QStringList &arguments)
{
    return arguments.isEmpty() ? QStringLiteral("brewlio") : QFileInfo(arguments.constFirst()).fileName();
}

// Qt's help starts with a usage line naming the program by its full path; ours names it as typed
// in a shell.
QString helpText(const QCommandLineParser &parser, const QString &program)
{
    return CommandLine::tr("Usage: %1 [options]").arg(program) + QLatin1Char('\n')
        + parser.helpText().section(QLatin1Char('\n'), 1);
}

CommandLine mistake(const QString &program, const QString &error)
{
    return {CommandLine::Request::Mistake, std::nullopt,
            program + QStringLiteral(": ") + error + QLatin1Char('\n')
                + CommandLine::tr("Try '%1 --help' for more information.").arg(program) + QLatin1Char('\n')};
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own options are written with one dash, as in -style fusion.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(CommandLine::tr("Keeps the drink recipes of a coffee bar."));
    const QCommandLineOption database(
        QStringLiteral("database"),
        CommandLine::tr("The recipe book for this run: a PostgreSQL connection URI or a file."), QStringLiteral("URI"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  CommandLine::tr("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     CommandLine::tr("Shows the version and ends."));
    parser.addOptions({database, help, version});
    acceptQtOptions(parser);
    const QString name = program(arguments);
    if (!parser.parse(arguments))
        return mistake(name, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return mistake(name,
                       CommandLine::tr("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help))
        return {CommandLine::Request::Help, std::nullopt, helpText(parser, name)};
    if (parser.isSet(version))
        return {CommandLine::Request::Version, std::nullopt, QStringLiteral("Brewlio 1.0\n")};
    if (!parser.isSet(database))
        return {};
    // An empty value, as from a script's unset variable, would open this computer's book in place
    // of the chosen one; Qt's own words say what is wrong.
    if (parser.value(database).isEmpty())
        return mistake(name,
                       QCoreApplication::translate("QCommandLineParser", "Missing value after '%1'.")
                           .arg(QStringLiteral("--database")));
    return {CommandLine::Request::Run, parser.value(database), QString()};
}

std::optional<int> answerCommandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (readCommandLine(arguments).request == CommandLine::Request::Run)
        return std::nullopt;
    // Translators are installed in an application; a plain one makes no window and needs no display.
    int applicationArgc = argc;
    const QCoreApplication application(applicationArgc, argv);
    const Translation translation(QLocale::system());
    const CommandLine line = readCommandLine(arguments);
    if (line.request == CommandLine::Request::Mistake) {
        std::fputs(line.answer.toLocal8Bit().constData(), stderr);
        return MistakeStatus;
    }
    if (std::fputs(line.answer.toLocal8Bit().constData(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program(arguments)), std::strerror(errno));
        return NotWrittenStatus;
    }
    return 0;
}
