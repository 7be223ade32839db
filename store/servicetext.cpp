#include "store/servicetext.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ServiceText {

namespace {

struct VulgarFraction
{
    char16_t character;
    int numerator;
    int denominator;

    constexpr double value() const { return double(numerator) / denominator; }
};

// Every fraction character Unicode has, so any of them reads; the halves, thirds, quarters and
// eighths are also how results are written in that style.
constexpr VulgarFraction VulgarFractions[] = {
    {u'½', 1, 2}, {u'⅓', 1, 3}, {u'⅔', 2, 3}, {u'¼', 1, 4}, {u'¾', 3, 4}, {u'⅛', 1, 8},
    {u'⅜', 3, 8}, {u'⅝', 5, 8}, {u'⅞', 7, 8}, {u'⅕', 1, 5}, {u'⅖', 2, 5}, {u'⅗', 3, 5},
    {u'⅘', 4, 5}, {u'⅙', 1, 6}, {u'⅚', 5, 6}, {u'⅐', 1, 7}, {u'⅑', 1, 9}, {u'⅒', 1, 10},
};

const VulgarFraction *vulgarFraction(QChar character)
{
    for (const VulgarFraction &fraction : VulgarFractions) {
        if (character.unicode() == fraction.character)
            return &fraction;
    }
    return nullptr;
}

QChar vulgarCharacter(int numerator, int denominator)
{
    for (const VulgarFraction &fraction : VulgarFractions) {
        if (fraction.numerator == numerator && fraction.denominator == denominator)
            return QChar(fraction.character);
    }
    return {};
}

bool isDigit(QChar character)
{
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

bool isLineBreak(QChar character)
{
    return character == QLatin1Char('\n') || character == QLatin1Char('\r') || character == QChar(0x2028)
        || character == QChar(0x2029);
}

bool isDash(QChar character)
{
    return character == QLatin1Char('-') || character == QChar(0x2013);
}

// Digits alone, or with a decimal point, read with either mark; digits past a double's range read
// as infinity, which callers refuse or clamp.
double numberValue(QStringView digits)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(digits.toString().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    return ok ? value : HUGE_VAL;
}

// The written quantity at the start of an ingredient line, and how it was written.
struct Quantity
{
    enum Reading { Absent, Unusable, Read };
    Reading reading = Absent;
    qsizetype begin = 0;
    qsizetype end = 0;
    double value = 0;
    QChar decimalMark; // null when written without one
    bool vulgar = false; // written with a fraction character such as "½"
};

class QuantityReader
{
public:
    explicit QuantityReader(QStringView line) : m_line(line) { }

    Quantity read(qsizetype from)
    {
        Quantity quantity;
        quantity.begin = from;
        m_at = from;
        if (isDigit(at())) {
            const double whole = readDigits();
            if (!readDecimalPart(quantity) && !readFraction(whole, quantity))
                readMixedPart(whole, quantity);
        } else {
            addVulgarFraction(quantity);
        }
        quantity.end = m_at;
        if (quantity.reading == Quantity::Read && (runsOn() || !std::isfinite(quantity.value)))
            quantity.reading = Quantity::Unusable;
        return quantity;
    }

    qsizetype skipSpaces(qsizetype from) const
    {
        while (from < m_line.size() && m_line[from].isSpace())
            ++from;
        return from;
    }

    QChar charAt(qsizetype index) const { return index < m_line.size() ? m_line[index] : QChar(); }

private:
    QChar at() const { return charAt(m_at); }

    double readDigits()
    {
        const qsizetype begin = m_at;
        while (isDigit(at()))
            ++m_at;
        return numberValue(m_line.mid(begin, m_at - begin));
    }

    bool readDecimalPart(Quantity &quantity)
    {
        const QChar mark = at();
        if ((mark != QLatin1Char('.') && mark != QLatin1Char(',')) || !isDigit(charAt(m_at + 1)))
            return false;
        ++m_at;
        readDigits();
        quantity.reading = Quantity::Read;
        quantity.value = numberValue(m_line.mid(quantity.begin, m_at - quantity.begin));
        quantity.decimalMark = mark;
        return true;
    }

    // "1/2" after its numerator; a zero denominator makes the quantity unusable.
    bool readFraction(double numerator, Quantity &quantity)
    {
        if (at() != QLatin1Char('/') || !isDigit(charAt(m_at + 1)))
            return false;
        ++m_at;
        const double denominator = readDigits();
        quantity.reading = denominator > 0 ? Quantity::Read : Quantity::Unusable;
        quantity.value = denominator > 0 ? numerator / denominator : 0;
        return true;
    }

    // "1 1/2", "1½" or "1 ½" after the whole number; else the whole number alone.
    void readMixedPart(double whole, Quantity &quantity)
    {
        quantity.reading = Quantity::Read;
        quantity.value = whole;
        const qsizetype wholeEnd = m_at;
        m_at = skipSpaces(m_at);
        if (addVulgarFraction(quantity))
            return;
        if (m_at > wholeEnd && isDigit(at())) {
            Quantity part;
            part.begin = m_at;
            if (readFraction(readDigits(), part)) {
                quantity.reading = part.reading;
                quantity.value += part.value;
                return;
            }
        }
        m_at = wholeEnd;
    }

    bool addVulgarFraction(Quantity &quantity)
    {
        const VulgarFraction *fraction = vulgarFraction(at());
        if (!fraction)
            return false;
        ++m_at;
        quantity.reading = Quantity::Read;
        quantity.value += fraction->value();
        quantity.vulgar = true;
        return true;
    }

    // A quantity that runs on into more digits, fractions or a ratio or percentage ("½½", "1/2/3",
    // "1:1 syrup", "2% milk") is no amount that scales.
    bool runsOn() const
    {
        const QChar next = at();
        if (isDigit(next) || vulgarFraction(next) || next == QLatin1Char('/') || next == QLatin1Char(':')
            || next == QLatin1Char('%'))
            return true;
        return (next == QLatin1Char('.') || next == QLatin1Char(',')) && isDigit(charAt(m_at + 1));
    }

    QStringView m_line;
    qsizetype m_at = 0;
};

bool withinOnePercent(double value, double near)
{
    return std::abs(value - near) <= 0.01 * value;
}

QString decimal(double value, QChar mark)
{
    QString written = QString::number(value, 'f', 2);
    while (written.endsWith(QLatin1Char('0')))
        written.chop(1);
    if (written.endsWith(QLatin1Char('.')))
        written.chop(1);
    return written.replace(QLatin1Char('.'), mark);
}

// The value in halves, thirds, quarters or eighths when one is within 1%; only called below a
// few dozen, where the whole number is not that close, so the counts stay small.
QString fraction(double value, bool vulgar)
{
    for (const int denominator : {2, 3, 4, 8}) {
        const double parts = std::round(value * denominator);
        if (parts <= 0 || !withinOnePercent(value, parts / denominator))
            continue;
        const double whole = std::floor(parts / denominator);
        int numerator = int(parts - whole * denominator);
        const int common = std::gcd(numerator, denominator);
        numerator /= common;
        const int reduced = denominator / common;
        const QString wholeText = whole > 0 ? QString::number(whole, 'f', 0) : QString();
        if (vulgar)
            return wholeText + vulgarCharacter(numerator, reduced);
        const QString part = QString::number(numerator) + QLatin1Char('/') + QString::number(reduced);
        return wholeText.isEmpty() ? part : wholeText + QLatin1Char(' ') + part;
    }
    return {};
}

QString written(double value, const Quantity &original)
{
    const double whole = std::round(value);
    if (withinOnePercent(value, whole))
        return QString::number(whole, 'f', 0);
    if (!original.decimalMark.isNull())
        return decimal(value, original.decimalMark);
    const QString asFraction = fraction(value, original.vulgar);
    return asFraction.isEmpty() ? decimal(value, QLatin1Char('.')) : asFraction;
}

// Where the quantity starts: after leading spaces and one bullet with its spaces.
qsizetype quantityStart(const QuantityReader &reader)
{
    const qsizetype first = reader.skipSpaces(0);
    const QChar bullet = reader.charAt(first);
    if (bullet == QLatin1Char('-') || bullet == QLatin1Char('*') || bullet == QChar(0x2022))
        return reader.skipSpaces(first + 1);
    return first;
}

QStringList nonBlankLines(const QString &text)
{
    QStringList lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        const QString line = text.mid(begin, i - begin);
        if (!line.trimmed().isEmpty())
            lines.append(line);
        begin = i + 1;
    }
    return lines;
}

bool endsSentence(QChar character)
{
    return character == QLatin1Char('.') || character == QLatin1Char('!') || character == QLatin1Char('?');
}

bool onlyDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

// A sentence ends at ".", "!" or "?" before a space, unless a lower-case word follows: that keeps
// "approx. two shots" whole, at the price of a sentence that starts in lower case running on.
// A number that opens a sentence with a point ("1. Pull the shots.") numbers it and ends nothing.
QStringList sentences(const QString &paragraph)
{
    QStringList found;
    qsizetype begin = 0;
    for (qsizetype i = 0; i + 1 < paragraph.size(); ++i) {
        if (!endsSentence(paragraph[i]) || !paragraph[i + 1].isSpace())
            continue;
        qsizetype next = i + 1;
        while (next < paragraph.size() && paragraph[next].isSpace())
            ++next;
        if (next == paragraph.size() || paragraph[next].isLower()
            || onlyDigits(QStringView(paragraph).mid(begin, i - begin).trimmed()))
            continue;
        found.append(paragraph.mid(begin, i + 1 - begin).trimmed());
        begin = next;
        i = next - 1;
    }
    found.append(paragraph.mid(begin).trimmed());
    return found;
}

// Beyond a day a timer at the bar means nothing; clamping there also keeps the seconds far from
// an int's limit however many minutes a step names.
constexpr double LongestSeconds = 24 * 60 * 60;

double unitSeconds(QStringView unit)
{
    const QChar first = unit.front().toLower();
    if (first == QLatin1Char('h'))
        return 60 * 60;
    return first == QLatin1Char('m') ? 60 : 1;
}

int clampedSeconds(double seconds)
{
    return int(std::round(std::min(seconds, LongestSeconds)));
}

const QRegularExpression &durationPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?<![0-9:])(?<clockMinutes>[0-9]{1,3}):(?<clockSeconds>[0-5][0-9])(?![0-9:])"
                       "|\\b(?<lower>[0-9]++(?:[.,][0-9]++)?)(?:\\s*[-\u2013]\\s*(?<upper>[0-9]++(?:[.,][0-9]++)?))?"
                       "\\s*(?<unit>sec(?:ond)?s?|min(?:ute)?s?|h(?:ou)?rs?)\\b"
                       "(?:,?\\s+(?:and\\s+)?(?<more>[0-9]++)\\s*(?<moreUnit>sec(?:ond)?s?|min(?:ute)?s?)\\b)?"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

Duration durationOf(const QRegularExpressionMatch &match)
{
    Duration duration;
    duration.text = match.captured();
    if (match.hasCaptured(u"clockMinutes")) {
        duration.seconds = clampedSeconds(numberValue(match.capturedView(u"clockMinutes")) * 60
                                          + numberValue(match.capturedView(u"clockSeconds")));
        duration.lowerSeconds = duration.seconds;
        return duration;
    }
    const double unit = unitSeconds(match.capturedView(u"unit"));
    const double more = match.hasCaptured(u"more")
        ? numberValue(match.capturedView(u"more")) * unitSeconds(match.capturedView(u"moreUnit"))
        : 0;
    const double lower = numberValue(match.capturedView(u"lower")) * unit + more;
    const double upper = match.hasCaptured(u"upper") ? numberValue(match.capturedView(u"upper")) * unit + more : lower;
    duration.seconds = clampedSeconds(std::max(lower, upper));
    duration.lowerSeconds = clampedSeconds(std::min(lower, upper));
    return duration;
}

} // namespace

int baseServings(const QString &yield)
{
    // Beyond this a count of servings is no batch at a bar, and "+" stays far from an int's limit.
    constexpr double MostServings = 10000;
    for (qsizetype i = 0; i < yield.size(); ++i) {
        if (!isDigit(yield[i]))
            continue;
        qsizetype end = i;
        while (end < yield.size() && isDigit(yield[end]))
            ++end;
        const bool negative = i > 0 && yield[i - 1] == QLatin1Char('-');
        const double value = numberValue(QStringView(yield).mid(i, end - i));
        return negative || value < 1 ? 1 : int(std::min(value, MostServings));
    }
    return 1;
}

ScaledLine scaleLine(const QString &line, double factor)
{
    QuantityReader reader(line);
    const Quantity first = reader.read(quantityStart(reader));
    if (first.reading != Quantity::Read)
        return {line, false};
    Quantity second;
    const qsizetype dash = reader.skipSpaces(first.end);
    if (isDash(reader.charAt(dash))) {
        second = reader.read(reader.skipSpaces(dash + 1));
        if (second.reading == Quantity::Unusable)
            return {line, false};
    }
    // At the recipe's own servings, or with no factor that means anything, the line reads as typed.
    if (factor == 1 || !(factor > 0) || !std::isfinite(factor))
        return {line, true};
    const double firstValue = first.value * factor;
    const double secondValue = second.value * factor;
    if (!std::isfinite(firstValue) || !std::isfinite(secondValue))
        return {line, false};
    QString text = line.left(first.begin) + written(firstValue, first);
    qsizetype rest = first.end;
    if (second.reading == Quantity::Read) {
        text += line.mid(first.end, second.begin - first.end) + written(secondValue, second);
        rest = second.end;
    }
    return {text + line.mid(rest), true};
}

QStringList ingredientLines(const QString &ingredients)
{
    return nonBlankLines(ingredients);
}

QStringList steps(const QString &directions)
{
    QStringList lines = nonBlankLines(directions);
    if (lines.size() == 1)
        return sentences(lines.front());
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

std::optional<Duration> findDuration(const QString &step)
{
    QRegularExpressionMatchIterator matches = durationPattern().globalMatch(step);
    while (matches.hasNext()) {
        const Duration duration = durationOf(matches.next());
        if (duration.seconds > 0)
            return duration;
    }
    return std::nullopt;
}

} // namespace ServiceText
