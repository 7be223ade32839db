#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How a recipe reads at the bar: its servings scaled, its directions in steps, the time a step names.
// Scaling is a view of the recipe; nothing here changes what is stored.
namespace ServiceText {

// The first number in the yield; 1 when it has none or none above zero, 10,000 when it is larger.
int baseServings(const QString &yield);

struct ScaledLine
{
    QString text;
    // False when the line starts with no quantity and is shown as typed.
    bool scaled = false;
};

// The line with the quantity at its start (after a bullet such as "-", "*" or "•") multiplied by
// factor, written in the style of the original; units and words stay as typed. At factor 1, or one
// that is no positive number, the line stays as typed.
ScaledLine scaleLine(const QString &line, double factor);

// The ingredients, one line each, blank lines left out.
QStringList ingredientLines(const QString &ingredients);

// The directions as steps: one per line, or a single paragraph cut at the ends of its sentences.
QStringList steps(const QString &directions);

struct Duration
{
    int seconds = 0; // what a timer counts down: the upper bound of a range
    int lowerSeconds = 0; // the lower bound of a range, else equal to seconds
    QString text; // as the step names it, e.g. "25-30 sec"
};

// The first duration the step names ("30 seconds", "25-30 sec", "4 min", "1 minute 30 seconds",
// "2 mins", "4:00"); nothing when it names none above zero. A duration past a day counts a day.
std::optional<Duration> findDuration(const QString &step);

} // namespace ServiceText
