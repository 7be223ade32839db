// The other side of the server crash test, run as a separate process:
//   pgaddstream URI LABEL   adds recipes named "LABEL #n" to the shared book at URI the way the
//                           program does, printing each id once add() has returned, until an add
//                           fails or it is killed
#include "store/postgresrecipestore.h"

#include <cstdio>

namespace {

// A safety net: a test that dies without stopping us must not leave us filling its server.
constexpr int MaxAdds = 100000;

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pgaddstream URI LABEL\n");
        return 64;
    }
    PostgresRecipeStore store;
    if (const Outcome<void> opened = store.open(QString::fromLocal8Bit(argv[1])); !opened) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(opened.failure().reason));
        return 1;
    }
    Recipe recipe{0,
                  QStringLiteral("Alcoholic"),
                  {},
                  QStringLiteral("2"),
                  QStringLiteral("Rum\nCoffee"),
                  QStringLiteral("Stir slowly.\n").repeated(800)};
    for (int n = 1; n <= MaxAdds; ++n) {
        recipe.name = QString::fromLocal8Bit(argv[2]) + QStringLiteral(" #%1").arg(n);
        const Outcome<qint64> id = store.add(recipe);
        if (!id) {
            std::fprintf(stderr, "add %d failed: %s\n", n, qPrintable(id.failure().reason));
            return 2;
        }
        std::printf("%lld\n", static_cast<long long>(*id));
        std::fflush(stdout);
    }
    return 0;
}
