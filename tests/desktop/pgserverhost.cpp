// A private PostgreSQL server for the desktop tests: prints the URI of a fresh database on it,
// then keeps it running until its standard input closes, and stops it.
//   pgserverhost DATABASE
#include "support/pgserver.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pgserverhost DATABASE\n");
        return 64;
    }
    PgServer server;
    const QString uri = server.isRunning() ? server.createDatabase(QString::fromLocal8Bit(argv[1])) : QString();
    if (uri.isEmpty()) {
        std::fprintf(stderr, "no server: %s\n", qPrintable(server.error()));
        return 1;
    }
    std::printf("%s\n", qPrintable(uri));
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    return 0;
}
