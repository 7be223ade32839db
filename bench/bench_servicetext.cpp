// Scaling a 30-line recipe as service mode does on "+": its ingredients cut into lines and every
// line's quantity scaled, in each of the ways a quantity is typed.
#include "store/servicetext.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

QString thirtyLines()
{
    const QStringList kinds{
        QStringLiteral("2 shots espresso"),
        QStringLiteral("1/2 oz vanilla syrup"),
        QStringLiteral("1,5 cl orgeat"),
        QStringLiteral("2-3 dashes bitters"),
        QStringLiteral("- 1 1/2 oz rye"),
        QStringLiteral("\u2022 \u00be oz lemon juice"),
        QStringLiteral("* 0.75 oz honey syrup"),
        QStringLiteral("1\u00bd cups milk"),
        QStringLiteral("Ice"),
        QStringLiteral("Orange peel, to garnish"),
    };
    QStringList lines;
    while (lines.size() < 30)
        lines += kinds;
    return lines.join(QLatin1Char('\n'));
}

void BM_ScaleThirtyLineRecipe(benchmark::State &state)
{
    const QString ingredients = thirtyLines();
    for (auto _ : state) {
        for (const QString &line : ServiceText::ingredientLines(ingredients))
            benchmark::DoNotOptimize(ServiceText::scaleLine(line, 1.5));
    }
}
BENCHMARK(BM_ScaleThirtyLineRecipe)->Name("scaling a 30-line recipe")->Unit(benchmark::kMicrosecond);

} // namespace
