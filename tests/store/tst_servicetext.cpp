/*
 * Checks ServiceText's free functions through Qt's data-driven tables: each _data slot declares
 * columns with QTest::addColumn and adds rows with QTest::newRow, and QTest then runs the slot of
 * the same name once per row, reading each column back with QFETCH in the declared order and type.
 * The rows fix which leading quantity scaleLine rewrites and in what form, how baseServings reads
 * a yield, how ingredientLines and steps cut text, and which span findDuration reads as a timer. A
 * last test feeds megabyte inputs through each function.
 */
#include "store/servicetext.h"

#include <QTest>

// How a recipe reads at the bar: quantities scaled in the style they were typed, directions cut
// into steps, and the time a step names.
class ServiceTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot must declare columns whose names and types match the QFETCH calls in its
    // partner, or QTest fails the row at run time.
    void scaleLine_data();
    void scaleLine();
    void scaleLineKeepsTheTextAtItsOwnServings_data();
    void scaleLineKeepsTheTextAtItsOwnServings();
    void baseServings_data();
    void baseServings();
    void ingredientLines_data();
    void ingredientLines();
    void steps_data();
    void steps();
    void findDuration_data();
    void findDuration();
    void largeTextStaysWhole();
};

void ServiceTextTest::scaleLine_data()
{
    // The columns are the typed line, the serving factor, the exact text expected back, and
    // whether a leading quantity was found at all.
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("scaled");

    QTest::newRow("whole number") << "2 shots espresso" << 2.0 << "4 shots espresso" << true;
    // Three halves come back as a mixed number: 1/2 times 3 is 3/2, written "1 1/2".
    QTest::newRow("fraction to mixed") << "1/2 oz vanilla syrup" << 3.0 << "1 1/2 oz vanilla syrup" << true;
    QTest::newRow("fraction to whole") << "1/2 oz vanilla syrup" << 2.0 << "1 oz vanilla syrup" << true;
    // 1,5 times 2 is exactly 3, so no decimal is written; the next row's 4,5 keeps the comma the
    // line was typed with.
    QTest::newRow("decimal comma to whole") << "1,5 cl" << 2.0 << "3 cl" << true;
    QTest::newRow("decimal comma kept") << "1,5 cl" << 3.0 << "4,5 cl" << true;
    QTest::newRow("decimal point kept") << "0.75 oz lime" << 3.0 << "2.25 oz lime" << true;
    // 0.2 divided by 3 is 0.0666…, rounded to two places, 0.07.
    QTest::newRow("decimal at most two places") << "0.2 oz" << 1.0 / 3.0 << "0.07 oz" << true;
    QTest::newRow("range with hyphen") << "2-3 dashes bitters" << 2.0 << "4-6 dashes bitters" << true;
    QTest::newRow("range with en dash and spaces") << "2 \u2013 3 dashes" << 2.0 << "4 \u2013 6 dashes" << true;
    // Each end of a range is scaled on its own: 1/4 times 3 is 3/4, and 1/2 times 3 is 3/2, shown
    // as "1 1/2".
    QTest::newRow("range of fractions") << "1/4-1/2 tsp" << 3.0 << "3/4-1 1/2 tsp" << true;
    QTest::newRow("mixed number") << "1 1/2 oz" << 2.0 << "3 oz" << true;
    // 1.5 times 1.5 is 2.25, which comes back as the mixed number 2 1/4.
    QTest::newRow("mixed number to mixed") << "1 1/2 oz" << 1.5 << "2 1/4 oz" << true;
    // A quantity typed with a fraction character keeps that style: 1.5 times 1.5 is 2.25, written
    // 2 followed by the quarter character.
    QTest::newRow("mixed with character") << "1\u00bd oz" << 1.5 << "2\u00bc oz" << true;
    // The space between the whole part and the character is not kept: 1.5 times 3 is 4.5, written
    // 4 followed by the half character with no space.
    QTest::newRow("mixed with spaced character") << "1 \u00bd oz" << 3.0 << "4\u00bd oz" << true;
    QTest::newRow("half character") << "\u00bd oz" << 3.0 << "1\u00bd oz" << true;
    QTest::newRow("third character") << "\u2153 cup" << 2.0 << "\u2154 cup" << true;
    QTest::newRow("two thirds character") << "\u2154 cup" << 2.0 << "1\u2153 cup" << true;
    QTest::newRow("quarter character") << "\u00bc tsp" << 3.0 << "\u00be tsp" << true;
    QTest::newRow("three quarters character") << "\u00be tsp" << 2.0 << "1\u00bd tsp" << true;
    QTest::newRow("eighth character") << "\u215b tsp" << 3.0 << "\u215c tsp" << true;
    // A plain number scaled to two thirds becomes the text fraction 2/3, since the line used no
    // fraction characters.
    QTest::newRow("thirds as text") << "1 oz" << 2.0 / 3.0 << "2/3 oz" << true;
    QTest::newRow("eighths as text") << "1 oz" << 1.0 / 8.0 << "1/8 oz" << true;
    // 0.7 lies near none of the fractions shown in these rows, so it stays a decimal.
    QTest::newRow("no close fraction") << "1 oz" << 0.7 << "0.7 oz" << true;
    QTest::newRow("hyphen bullet") << "- 2 shots" << 2.0 << "- 4 shots" << true;
    QTest::newRow("star bullet") << "* 2 shots" << 2.0 << "* 4 shots" << true;
    QTest::newRow("round bullet") << "\u2022 2 shots" << 2.0 << "\u2022 4 shots" << true;
    // A hyphen at the very start is read as a bullet, not a minus sign, so the 2 after it is
    // scaled.
    QTest::newRow("bullet without space") << "-2 shots" << 2.0 << "-4 shots" << true;
    QTest::newRow("indented") << "  2 shots" << 2.0 << "  4 shots" << true;
    QTest::newRow("unit touching the number") << "30ml milk" << 2.0 << "60ml milk" << true;
    // Only the leading quantity changes; the 30 later in the line stays.
    QTest::newRow("later numbers stay") << "2 shots of 30 ml" << 2.0 << "4 shots of 30 ml" << true;
    QTest::newRow("range to words") << "2-ish shots" << 2.0 << "4-ish shots" << true;
    // From here to the zero-denominator rows, and in the rows after them where scaled is false,
    // the line comes back unchanged and scaled is false.
    QTest::newRow("no quantity") << "Ice" << 2.0 << "Ice" << false;
    QTest::newRow("number later on") << "Espresso, 2 shots" << 2.0 << "Espresso, 2 shots" << false;
    QTest::newRow("bullet alone") << "- " << 2.0 << "- " << false;
    QTest::newRow("empty") << "" << 2.0 << "" << false;
    QTest::newRow("ratio") << "1:1 simple syrup" << 2.0 << "1:1 simple syrup" << false;
    QTest::newRow("percentage") << "2% milk" << 2.0 << "2% milk" << false;
    // A zero denominator anywhere in the quantity, alone, in a mixed number or at a range end,
    // leaves the whole line as typed.
    QTest::newRow("zero denominator") << "1/0 oz" << 2.0 << "1/0 oz" << false;
    QTest::newRow("zero denominator in mixed") << "1 1/0 oz" << 2.0 << "1 1/0 oz" << false;
    QTest::newRow("zero denominator at range end") << "1-1/0 oz" << 2.0 << "1-1/0 oz" << false;
    QTest::newRow("two fraction characters") << "\u00bd\u00bd oz" << 2.0 << "\u00bd\u00bd oz" << false;
    QTest::newRow("fraction of fraction") << "1/2/3 oz" << 2.0 << "1/2/3 oz" << false;
    // Twenty nines round to the double 1e20, so doubling them gives 2e20, written out in full
    // rather than in exponent form.
    QTest::newRow("huge number") << "99999999999999999999 g" << 2.0 << "200000000000000000000 g" << true;
    // Four hundred nines do not fit in a double at all, so the line is left as typed.
    QTest::newRow("past a double's range")
        << QString(400, QLatin1Char('9')) + " g" << 2.0 << QString(400, QLatin1Char('9')) + " g" << false;
    // Three hundred and eight nines still fit in a double, near 1e308, but times 10 they go past
    // its largest value, so this line is left as typed.
    QTest::newRow("result past a double's range")
        << QString(308, QLatin1Char('9')) + " g" << 10.0 << QString(308, QLatin1Char('9')) + " g" << false;
}

void ServiceTextTest::scaleLine()
{
    QFETCH(QString, line);
    QFETCH(double, factor);
    QFETCH(QString, shown);
    QFETCH(bool, scaled);

    // Both the text and the flag are compared, so a line can come back unchanged yet count as
    // scaled.
    const ServiceText::ScaledLine result = ServiceText::scaleLine(line, factor);
    QCOMPARE(result.text, shown);
    QCOMPARE(result.scaled, scaled);
}

// Rows whose text must come back exactly as typed while still counting as scaled: a factor of 1
// keeps a trailing zero and an unreduced fraction, and a zero, negative, infinite or NaN factor
// changes nothing.
void ServiceTextTest::scaleLineKeepsTheTextAtItsOwnServings_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("factor");

    QTest::newRow("trailing zero") << "1.50 oz" << 1.0;
    QTest::newRow("unreduced fraction") << "2/4 oz" << 1.0;
    QTest::newRow("no factor") << "2 shots" << 0.0;
    QTest::newRow("negative factor") << "2 shots" << -2.0;
    QTest::newRow("infinite factor") << "2 shots" << qInf();
    QTest::newRow("undefined factor") << "2 shots" << qQNaN();
}

void ServiceTextTest::scaleLineKeepsTheTextAtItsOwnServings()
{
    QFETCH(QString, line);
    QFETCH(double, factor);

    const ServiceText::ScaledLine result = ServiceText::scaleLine(line, factor);
    QCOMPARE(result.text, line);
    // The flag is still true here, unlike the unchanged rows of scaleLine_data, because each of
    // these lines starts with a quantity.
    QVERIFY(result.scaled);
}

void ServiceTextTest::baseServings_data()
{
    // The yield text and the serving count read from it.
    QTest::addColumn<QString>("yield");
    QTest::addColumn<int>("servings");

    // The first number in the text is taken, wherever it stands and whatever follows it.
    QTest::newRow("number alone") << "4" << 4;
    QTest::newRow("number in words") << "Serves 6 glasses" << 6;
    QTest::newRow("first of a range") << "2-3" << 2;
    QTest::newRow("first of two") << "1 jug, 8 cups" << 1;
    // A zero, a negative yield, a yield without digits and an empty yield all give 1.
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("negative") << "-2" << 1;
    QTest::newRow("words") << "a few" << 1;
    QTest::newRow("empty") << "" << 1;
    // A number past an int's range gives 10000 rather than failing.
    QTest::newRow("past an int") << "99999999999999999999" << 10000;
}

void ServiceTextTest::baseServings()
{
    QFETCH(QString, yield);
    QFETCH(int, servings);

    QCOMPARE(ServiceText::baseServings(yield), servings);
}

void ServiceTextTest::ingredientLines_data()
{
    QTest::addColumn<QString>("ingredients");
    QTest::addColumn<QStringList>("lines");

    // Lines split at line feeds, a carriage return before one or at the end is dropped, and lines
    // that are empty or only spaces are left out.
    QTest::newRow("line feeds") << "2 shots\n1 cup milk" << QStringList{"2 shots", "1 cup milk"};
    QTest::newRow("carriage returns") << "2 shots\r\n1 cup milk\r" << QStringList{"2 shots", "1 cup milk"};
    QTest::newRow("blank lines") << "\n2 shots\n  \n\n1 cup milk\n" << QStringList{"2 shots", "1 cup milk"};
    // A kept line keeps its leading and trailing spaces, so scaleLine still sees the bullet and
    // indent.
    QTest::newRow("spaces kept") << "  - 2 shots " << QStringList{"  - 2 shots "};
    QTest::newRow("empty") << "" << QStringList{};
}

void ServiceTextTest::ingredientLines()
{
    QFETCH(QString, ingredients);
    QFETCH(QStringList, lines);

    QCOMPARE(ServiceText::ingredientLines(ingredients), lines);
}

void ServiceTextTest::steps_data()
{
    QTest::addColumn<QString>("directions");
    QTest::addColumn<QStringList>("expected");

    // Text of several non-blank lines gives one step per line, trimmed, and a line holding two
    // sentences stays one step.
    QTest::newRow("lines") << "Pull the shot.\nSteam the milk. Pour."
                           << QStringList{"Pull the shot.", "Steam the milk. Pour."};
    QTest::newRow("blank lines") << "\nPull the shot.\r\n\r\n  Pour.  \n" << QStringList{"Pull the shot.", "Pour."};
    // A single non-blank line is cut into sentences after a full stop, exclamation mark or
    // question mark.
    QTest::newRow("one paragraph") << "Pull the shot. Steam the milk! Ready? Pour."
                                   << QStringList{"Pull the shot.", "Steam the milk!", "Ready?", "Pour."};
    // Blank lines around a single line still leave one paragraph to cut into sentences.
    QTest::newRow("one paragraph among blank lines") << "\n  Pull.  Pour.\n\n" << QStringList{"Pull.", "Pour."};
    // A stop followed by a lower-case word does not end a sentence, so abbreviations stay joined.
    QTest::newRow("lower case after a stop")
        << "Use approx. two shots. Pour." << QStringList{"Use approx. two shots.", "Pour."};
    QTest::newRow("lower case starting a sentence") << "Stir. then pour." << QStringList{"Stir. then pour."};
    // A digit after a stop starts a new sentence, while the stop inside 1.5 in the next row does
    // not end one.
    QTest::newRow("number after a stop") << "Stir. 2 more turns." << QStringList{"Stir.", "2 more turns."};
    QTest::newRow("stop inside a number") << "Add 1.5 oz. Stir." << QStringList{"Add 1.5 oz.", "Stir."};
    // A number with a stop that opens a sentence stays with it, even before a capital, while a
    // number before a stop can still end a sentence, as the next row shows.
    QTest::newRow("numbered sentences") << "1. Pull the shots. 2. Steam the milk. 10. Pour."
                                        << QStringList{"1. Pull the shots.", "2. Steam the milk.", "10. Pour."};
    QTest::newRow("number ending a sentence") << "Add 2. Stir." << QStringList{"Add 2.", "Stir."};
    QTest::newRow("no sentence end") << "Pull the shot" << QStringList{"Pull the shot"};
    QTest::newRow("empty") << "" << QStringList{};
}

void ServiceTextTest::steps()
{
    QFETCH(QString, directions);
    QFETCH(QStringList, expected);

    QCOMPARE(ServiceText::steps(directions), expected);
}

void ServiceTextTest::findDuration_data()
{
    QTest::addColumn<QString>("step");
    // A seconds value of 0 marks a row in which no duration may be found.
    QTest::addColumn<int>("seconds"); // 0: no duration
    // For a range, seconds holds the larger end and lowerSeconds the smaller; for a single time
    // both are the same, and text is the exact span matched.
    QTest::addColumn<int>("lowerSeconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("seconds") << "Pull for 30 seconds." << 30 << 30 << "30 seconds";
    QTest::newRow("range") << "Extract 25-30 sec" << 30 << 25 << "25-30 sec";
    QTest::newRow("range with en dash") << "Extract 25 \u2013 30 seconds" << 30 << 25 << "25 \u2013 30 seconds";
    // The ends are ordered by value, so 30-25 still gives 30 and 25.
    QTest::newRow("range written high first") << "Extract 30-25 sec" << 30 << 25 << "30-25 sec";
    QTest::newRow("minutes short") << "Steep 4 min, then press" << 240 << 240 << "4 min";
    // Minutes and seconds add: 1 minute and 30 seconds is 60 plus 30, 90.
    QTest::newRow("minutes and seconds") << "Bloom 1 minute 30 seconds" << 90 << 90 << "1 minute 30 seconds";
    QTest::newRow("minutes and seconds with and") << "Bloom 1 min and 30 sec" << 90 << 90 << "1 min and 30 sec";
    QTest::newRow("plural short") << "Wait 2 mins" << 120 << 120 << "2 mins";
    // A clock form reads as minutes and seconds: 4:00 is 240, 1:45 is 60 plus 45, 105.
    QTest::newRow("clock") << "Brew 4:00 in all" << 240 << 240 << "4:00";
    QTest::newRow("clock with seconds") << "Brew 1:45" << 105 << 105 << "1:45";
    // 1.5 minutes is 90 seconds, and 12 hours in the next row is 12 times 3600, 43200.
    QTest::newRow("decimal minutes") << "Steep 1.5 minutes" << 90 << 90 << "1.5 minutes";
    QTest::newRow("hours") << "Cold brew 12 hours" << 43200 << 43200 << "12 hours";
    QTest::newRow("capitals") << "STEEP 4 MIN" << 240 << 240 << "4 MIN";
    QTest::newRow("first of two") << "Pull 30 seconds, rest 2 min" << 30 << 30 << "30 seconds";
    // A zero duration is passed over and the next one in the step is taken.
    QTest::newRow("zero skipped") << "Wait 0 seconds, then 10 seconds" << 10 << 10 << "10 seconds";
    // A day is the longest timer: more minutes than that stop at 24 hours.
    QTest::newRow("clamped") << "Rest 99999 minutes" << 86400 << 86400 << "99999 minutes";
    // Even a number too large for a double stops at the same 86400, and the whole typed span is
    // still reported.
    QTest::newRow("clamped past a double") << "Rest " + QString(400, QLatin1Char('9')) + " minutes" << 86400 << 86400
                                           << QString(400, QLatin1Char('9')) + " minutes";
    QTest::newRow("zero") << "Wait 0 seconds" << 0 << 0 << "";
    // A unit has to stand as its own word, so "mint" is not read as minutes.
    QTest::newRow("unit inside a word") << "Add 4 mint leaves" << 0 << 0 << "";
    // A clock of three parts is not taken as a duration.
    QTest::newRow("time of day with seconds") << "Opened 12:30:15" << 0 << 0 << "";
    QTest::newRow("no number") << "Wait a few seconds" << 0 << 0 << "";
    QTest::newRow("empty") << "" << 0 << 0 << "";
}

void ServiceTextTest::findDuration()
{
    QFETCH(QString, step);
    QFETCH(int, seconds);
    QFETCH(int, lowerSeconds);
    QFETCH(QString, text);

    const std::optional<ServiceText::Duration> duration = ServiceText::findDuration(step);
    // A duration is found exactly when the row expects a positive number of seconds.
    QCOMPARE(duration.has_value(), seconds > 0);
    if (!duration)
        return;
    QCOMPARE(duration->seconds, seconds);
    QCOMPARE(duration->lowerSeconds, lowerSeconds);
    QCOMPARE(duration->text, text);
}

// Megabytes of text and thousands of lines read through once: the suite's time-out catches a pass
// that goes back over the text.
void ServiceTextTest::largeTextStaysWhole()
{
    // A mebibyte of letters ending in bare numbers stays one step, since none of its stops ends a
    // sentence, and none of those numbers has a unit to make it a duration.
    const QString step = QString(1 << 20, QLatin1Char('a')) + " 1 2 3.4 5:6";
    QCOMPARE(ServiceText::steps(step), QStringList{step});
    QVERIFY(!ServiceText::findDuration(step));
    QVERIFY(!ServiceText::findDuration(QString(1 << 20, QLatin1Char('7'))));

    // The 4 after three mebibytes of letters is still found as the yield.
    QCOMPARE(ServiceText::baseServings(QString(3 << 20, QLatin1Char('x')) + "4"), 4);

    QStringList typed;
    // Ten thousand lines of "0 oz" to "6 oz"; the last, for i = 9999, is 9999 mod 7 = 3, so "3 oz"
    // doubled is "6 oz".
    for (int i = 0; i < 10000; ++i)
        typed.append(QString::number(i % 7) + " oz");
    const QStringList lines = ServiceText::ingredientLines(typed.join(QLatin1Char('\n')));
    QCOMPARE(lines.size(), 10000);
    QCOMPARE(ServiceText::scaleLine(lines.last(), 2).text, QStringLiteral("6 oz"));
}

QTEST_GUILESS_MAIN(ServiceTextTest)
#include "tst_servicetext.moc"
