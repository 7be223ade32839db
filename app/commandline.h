#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks of this run. Qt's own options (-style, -platform, ...) are accepted
// and left to the application, which reads them from the same arguments.
struct CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    enum class Request { Run, Help, Version, Mistake };
    Request request = Request::Run;
    // --database's value, when given.
    std::optional<QString> database;
    // What Help, Version and Mistake print; a mistake's error and the hint to --help.
    QString answer;
};

CommandLine readCommandLine(const QStringList &arguments);

// Answers --help, --version and a mistake before the application, a window or a file is made: the
// exit status, or nothing when the program should start.
std::optional<int> answerCommandLine(int argc, char **argv);
