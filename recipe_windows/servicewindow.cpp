/*
 * Runs a full-screen, application-modal service view of one recipe: name, servings, duration and
 * countdown on top, scaled ingredients beside numbered steps, and a key hint below. open resets
 * the state and calls follow, which the follow timer repeats while the window is shown, rereading
 * the recipe from the store and redrawing only when its fields changed, or putting a notice in its
 * place. Keys move between steps, change servings, start or stop a countdown read from the current
 * step, open a neighbouring recipe, print or leave; closing emits left with the id on screen.
 */
#include "recipe_windows/servicewindow.h"

#include "platform/desktop/desktop.h"
#include "printing/recipeprinting.h"
#include "recipe_windows/linecolumn.h"
#include "store/recipestore.h"
#include "store/servicetext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {

constexpr int MaxServings = 10000; // as many as a yield can start at
constexpr int DefaultTickMs = 200;
constexpr int FlashMs = 250;
constexpr int Flashes = 6; // an even number, so that the flashing ends as it began

// The window the sizes are made for: there the recipe's type is three times the desktop's.
constexpr qreal DesignWidth = 1920;
constexpr qreal DesignHeight = 1080;
// Sizes are multiples of the desktop font's point size, before scaleType applies the window's
// scale.
constexpr qreal TextSize = 3;
constexpr qreal NameSize = 4;
constexpr qreal TimerSize = 5;
constexpr qreal HintSize = 1.2;

qint64 steadyMilliseconds()
{
    using namespace std::chrono;
    // A steady clock does not jump when the wall clock is set, so a countdown is not thrown off.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString minutesAndSeconds(qint64 seconds)
{
    // Example: 125 seconds gives 2:05; minutes do not wrap into hours.
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString durationText(const ServiceText::Duration &duration)
{
    // A range shows both ends joined by a dash; equal ends show one time.
    if (duration.lowerSeconds == duration.seconds)
        return minutesAndSeconds(duration.seconds);
    return minutesAndSeconds(duration.lowerSeconds) + QChar(0x2013) + minutesAndSeconds(duration.seconds);
}

// Dark background and light text for the whole window; Highlight and HighlightedText colour the
// current line of each LineColumn, and PlaceholderText dims lines with a remark.
QPalette barPalette(QPalette palette)
{
    const QColor dark(17, 17, 17);
    const QColor light(240, 240, 240);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        palette.setColor(role, dark);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(role, light);
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    palette.setColor(QPalette::Highlight, QColor(60, 60, 60));
    palette.setColor(QPalette::HighlightedText, QColor(255, 213, 79));
    // The timer's flash.
    palette.setColor(QPalette::BrightText, QColor(255, 160, 0));
    return palette;
}

void setFontSize(QWidget *widget, qreal points, bool bold = false)
{
    QFont font = widget->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    widget->setFont(font);
}

QLabel *textLabel(QWidget *parent, const char *name, bool wrapped = true)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrapped);
    return label;
}

// Several screens full of one line at this size; laying out more takes seconds at every key.
constexpr qsizetype LongestShownText = 4000;

// The text, cut short with "…" where it runs past what a screen can show.
QString shownPart(const QString &text)
{
    if (text.size() <= LongestShownText)
        return text;
    // If the cut would keep only the high half of a surrogate pair, one character fewer is kept so
    // no half character shows.
    const qsizetype end = text.at(LongestShownText).isLowSurrogate() ? LongestShownText - 1 : LongestShownText;
    return text.left(end) + QChar(0x2026);
}

// What a screen reader reads is what the line shows.
void setShownText(QLabel *label, const QString &text)
{
    const QString shown = shownPart(text);
    label->setText(shown);
    label->setAccessibleName(shown);
}

} // namespace

ServiceWindow::ServiceWindow(RecipeStore &store, Desktop &desktop, qint64 id, Neighbour neighbour, QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(store), m_desktop(desktop), m_neighbour(std::move(neighbour))
{
    setObjectName(QStringLiteral("serviceWindow"));
    setWindowTitle(tr("Service Mode"));
    // Closing deletes the window, after closeEvent has emitted left.
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window waits while a recipe is read at the bar; leaving selects it there.
    setWindowModality(Qt::ApplicationModal);
    setFocusPolicy(Qt::StrongFocus);
    setPalette(barPalette(palette()));
    setAutoFillBackground(true);
    createControls();
    // Made for the full screen it is shown on, so that its lines are placed once, in the type of that size.
    resize(screen()->size());
    // Scaled here to the full-screen size before any recipe is laid out; later resizes scale
    // again.
    scaleType();
    setClock(steadyMilliseconds, DefaultTickMs);
    connect(&m_tickTimer, &QTimer::timeout, this, &ServiceWindow::tick);
    m_flashTimer.setInterval(FlashMs);
    connect(&m_flashTimer, &QTimer::timeout, this, &ServiceWindow::flash);
    m_followTimer.setInterval(FollowIntervalMs);
    connect(&m_followTimer, &QTimer::timeout, this, &ServiceWindow::follow);
    // open comes last, once every control and timer exists, since it stops the timer and fills the
    // columns.
    open(id);
}

ServiceWindow::~ServiceWindow() = default;

void ServiceWindow::createControls()
{
    m_nameLabel = textLabel(this, "serviceName");
    m_durationLabel = textLabel(this, "serviceDuration", false);
    m_timerLabel = textLabel(this, "serviceTimer", false);
    // BrightText shows only while flash turns autoFillBackground on.
    m_timerLabel->setBackgroundRole(QPalette::BrightText);
    m_servesLabel = textLabel(this, "serviceServes");
    m_noticeLabel = textLabel(this, "serviceNotice");
    m_noticeLabel->setAlignment(Qt::AlignCenter);
    m_hintLabel = textLabel(this, "serviceHint", false);
    setShownText(m_hintLabel,
                 tr("Down or Space: next step   Up: previous step   Right or Page Down: next recipe   Left or Page "
                    "Up: previous recipe   + and -: servings   T: timer   Ctrl+P: print   Escape: leave"));
    m_hintLabel->setAlignment(Qt::AlignCenter);

    m_body = new QWidget(this);
    auto *columns = new QHBoxLayout(m_body);
    columns->setContentsMargins({});
    m_ingredientColumn = new LineColumn(QStringLiteral("serviceIngredient"), m_body);
    m_stepColumn = new LineColumn(QStringLiteral("serviceStep"), m_body);
    m_ingredientColumn->setObjectName(QStringLiteral("serviceIngredients"));
    m_stepColumn->setObjectName(QStringLiteral("serviceSteps"));
    columns->addWidget(m_ingredientColumn, 2);
    columns->addWidget(m_stepColumn, 3);

    auto *top = new QHBoxLayout;
    top->addWidget(m_nameLabel, 1);
    top->addWidget(m_durationLabel);
    top->addWidget(m_timerLabel);
    auto *page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(m_servesLabel);
    page->addWidget(m_body, 1);
    page->addWidget(m_noticeLabel, 1);
    page->addWidget(m_hintLabel);
}

void ServiceWindow::setClock(Clock clock, int tickMs)
{
    m_clock = std::move(clock);
    m_tickTimer.setInterval(tickMs);
}

void ServiceWindow::open(qint64 id)
{
    // Resetting the recipe, servings, step and scroll positions makes follow treat the id as new,
    // so servings are taken again from its yield.
    stopTimer();
    m_id = id;
    m_recipe.reset();
    m_servings = 0;
    m_step = 0;
    m_ingredientColumn->rewind();
    m_stepColumn->rewind();
    follow();
}

void ServiceWindow::openNeighbour(int places)
{
    // A zero id from m_neighbour means there is no recipe that many places away.
    if (const qint64 next = m_neighbour(m_id, places))
        open(next);
    else
        m_desktop.beep();
}

void ServiceWindow::follow()
{
    // One row read by its key: cheap every half second, however long the list and whoever wrote.
    // Not while the book is being reached again: connecting here would keep the keys waiting.
    const Outcome<void> reachable = m_store.reachableNow();
    // While the store is unreachable no lookup is tried, and the reachability failure is handled
    // as the lookup's.
    const Outcome<Recipe> recipe = reachable ? m_store.find(m_id) : Outcome<Recipe>(reachable.failure());
    // NotFound without a reason counts as deletion and replaces the recipe; any other failure
    // shows a notice only when no recipe is on screen yet.
    if (!recipe) {
        // A book that cannot be reached or read for a moment, as while another program holds
        // its lock, leaves the recipe on screen.
        if (recipe.failedWith(Failure::NotFound) && recipe.failure().reason.isEmpty())
            showNotice(tr("This recipe was deleted."));
        else if (!m_recipe)
            showNotice(tr("The recipe cannot be read: %1").arg(recipe.failure().reason));
        return;
    }
    // Unchanged fields return early, so the poll does not rebuild the columns or move the view.
    if (m_recipe && recipe->sameFields(*m_recipe))
        return;
    m_recipe = *recipe;
    // Servings start from the yield only for a newly opened recipe; an edit of the same recipe
    // keeps the user's count.
    if (m_servings == 0)
        m_servings = ServiceText::baseServings(recipe->yield);
    showRecipe();
}

void ServiceWindow::showNotice(const QString &notice)
{
    stopTimer();
    // With m_recipe empty, changeServings does nothing and print beeps until a recipe shows again.
    m_recipe.reset();
    m_ingredients.clear();
    m_steps.clear();
    m_ingredientColumn->clear();
    m_stepColumn->clear();
    setShownText(m_noticeLabel, notice);
    showNoticeInstead(true);
}

void ServiceWindow::showNoticeInstead(bool notice)
{
    for (QWidget *part : std::initializer_list<QWidget *>{m_nameLabel, m_servesLabel, m_durationLabel, m_body})
        part->setVisible(!notice);
    m_noticeLabel->setVisible(notice);
}

void ServiceWindow::showRecipe()
{
    showNoticeInstead(false);
    setShownText(m_nameLabel, m_recipe->name);
    m_ingredients = ServiceText::ingredientLines(m_recipe->ingredients);
    showServings();

    // The current step's duration is read before the steps are rebuilt, to compare with the one
    // after.
    const std::optional<ServiceText::Duration> timed = currentDuration();
    m_steps = ServiceText::steps(m_recipe->preparation);
    // The lambda holds its own copy of the steps and numbers them from 1.
    m_stepColumn->setLines(int(m_steps.size()), [steps = m_steps](int i) {
        return LineColumn::Line{shownPart(tr("%1. %2").arg(QString::number(i + 1), steps[i])), {}};
    });
    const int before = m_step;
    // An edit that removes steps pulls the step back to the last one, or to 0 when none are left.
    m_step = std::clamp(m_step, 0, std::max(int(m_steps.size()) - 1, 0));
    // A countdown of a time its step no longer names would call done at the wrong moment.
    const std::optional<ServiceText::Duration> now = currentDuration();
    // The countdown keeps running only if the step is the same and still names the same length of
    // time.
    if (m_step != before || !timed || !now || timed->seconds != now->seconds)
        stopTimer();
    moveToStep(m_step);
}

// Steps do not scale: only the ingredient lines are written again.
void ServiceWindow::showServings()
{
    setShownText(m_servesLabel, tr("Serves: %1").arg(m_servings));
    // Example: a yield of 4 shown for 6 scales each quantity by 1.5; a line the scaler cannot
    // scale keeps its text and gets a "Not scaled" remark, which the column shows dimmer.
    const double factor = double(m_servings) / ServiceText::baseServings(m_recipe->yield);
    m_ingredientColumn->setLines(int(m_ingredients.size()), [lines = m_ingredients, factor](int i) {
        const ServiceText::ScaledLine line = ServiceText::scaleLine(lines[i], factor);
        return LineColumn::Line{shownPart(line.text), line.scaled ? QString() : tr("Not scaled")};
    });
}

std::optional<ServiceText::Duration> ServiceWindow::currentDuration() const
{
    return m_step < m_steps.size() ? ServiceText::findDuration(m_steps[m_step]) : std::nullopt;
}

void ServiceWindow::moveToStep(int step)
{
    if (step != m_step)
        stopTimer();
    m_step = step;
    // setCurrent scrolls the step column if the new step is not fully shown.
    m_stepColumn->setCurrent(m_step);
    const std::optional<ServiceText::Duration> duration = currentDuration();
    setShownText(m_durationLabel, duration ? durationText(*duration) : QString());
}

void ServiceWindow::changeServings(int change)
{
    if (!m_recipe)
        return;
    m_servings = std::clamp(m_servings + change, 1, MaxServings);
    showServings();
}

void ServiceWindow::toggleTimer()
{
    // T during a countdown stops it; after Done, T stops the flashing and starts a new countdown
    // from the current step.
    if (m_tickTimer.isActive()) {
        stopTimer();
        return;
    }
    const std::optional<ServiceText::Duration> duration = currentDuration();
    if (!duration)
        return;
    stopTimer();
    // The end is fixed against m_clock, so late ticks do not stretch the countdown. Example: 90
    // seconds from clock 10,000 ms ends at 100,000 ms.
    m_timerEnd = m_clock() + qint64(duration->seconds) * 1000;
    m_tickTimer.start();
    // The first tick runs at once so the time shows without waiting one interval.
    tick();
}

void ServiceWindow::stopTimer()
{
    m_tickTimer.stop();
    m_flashTimer.stop();
    m_timerLabel->setAutoFillBackground(false);
    setShownText(m_timerLabel, QString());
}

void ServiceWindow::tick()
{
    const qint64 left = m_timerEnd - m_clock();
    if (left > 0) {
        // A countdown shows 0:01 for its last second, never 0:00 before it is done.
        setShownText(m_timerLabel, minutesAndSeconds((left + 999) / 1000));
        return;
    }
    m_tickTimer.stop();
    setShownText(m_timerLabel, tr("Done"));
    m_desktop.beep();
    m_flashesLeft = Flashes;
    m_flashTimer.start();
    // The first toggle happens at once; the flash timer does the rest every FlashMs.
    flash();
}

void ServiceWindow::flash()
{
    m_timerLabel->setAutoFillBackground(!m_timerLabel->autoFillBackground());
    m_timerLabel->update();
    if (--m_flashesLeft <= 0)
        m_flashTimer.stop();
}

QString ServiceWindow::printedText() const
{
    // Every line, also those the screen has no room for.
    const QString lineEnd = QStringLiteral("\n");
    // Built from the labels and columns, so it prints the scaled ingredients and numbered steps,
    // each possibly shortened by shownPart.
    return m_nameLabel->text() + lineEnd + lineEnd + m_servesLabel->text() + lineEnd + lineEnd
        + QStringLiteral("Ingredients:") + lineEnd + m_ingredientColumn->texts().join(lineEnd) + lineEnd + lineEnd
        + QStringLiteral("Preparation: ") + lineEnd + m_stepColumn->texts().join(lineEnd);
}

void ServiceWindow::print()
{
    // Without a recipe only a notice is on screen, so print just beeps.
    if (!m_recipe) {
        m_desktop.beep();
        return;
    }
    const QString text = printedText();
    QPrinter printer;
    if (m_desktop.printDialog(printer))
        printRecipeText(printer, text);
}

void ServiceWindow::scaleType()
{
    // The smaller ratio keeps the type in proportion on screens of other shapes. Example: 1280 by
    // 1024 gives min(0.667, 0.948) = 0.667.
    const qreal scale = std::min(width() / DesignWidth, height() / DesignHeight);
    const QFont desktopFont = QApplication::font();
    // A desktop that sizes its font in pixels has no point size; at 96 dots per inch, 4 pixels are 3 points.
    const qreal desktopPoints
        = desktopFont.pointSizeF() > 0 ? desktopFont.pointSizeF() : desktopFont.pixelSize() * 0.75;
    // The window's font passes to children not set here, such as the column labels and the serves
    // and notice labels.
    setFontSize(this, desktopPoints * TextSize * scale);
    setFontSize(m_nameLabel, desktopPoints * NameSize * scale, true);
    setFontSize(m_timerLabel, desktopPoints * TimerSize * scale, true);
    setFontSize(m_durationLabel, desktopPoints * TextSize * scale);
    setFontSize(m_hintLabel, desktopPoints * HintSize * scale);
}

void ServiceWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Print)) {
        print();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
    // Down stops at the last step, and with no steps stays at 0.
    case Qt::Key_Space: moveToStep(std::min(m_step + 1, std::max(int(m_steps.size()) - 1, 0))); break;
    case Qt::Key_Up: moveToStep(std::max(m_step - 1, 0)); break;
    case Qt::Key_Right:
    case Qt::Key_PageDown: openNeighbour(1); break;
    case Qt::Key_Left:
    case Qt::Key_PageUp: openNeighbour(-1); break;
    case Qt::Key_Plus: changeServings(1); break;
    case Qt::Key_Minus: changeServings(-1); break;
    case Qt::Key_T: toggleTimer(); break;
    case Qt::Key_Escape:
    case Qt::Key_F11: close(); break;
    default: QWidget::keyPressEvent(event);
    }
}

void ServiceWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scaleType();
}

void ServiceWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The keep-awake handle lives in m_screenAwake until hideEvent resets it.
    if (!m_screenAwake)
        m_screenAwake = m_desktop.keepScreenAwake(tr("A recipe is shown in service mode."));
    // The store is polled only while the window is visible.
    m_followTimer.start();
}

void ServiceWindow::hideEvent(QHideEvent *event)
{
    m_followTimer.stop();
    m_screenAwake.reset();
    QWidget::hideEvent(event);
}

void ServiceWindow::closeEvent(QCloseEvent *event)
{
    stopTimer();
    // left carries the id on screen, which differs from the one first opened after a move to a
    // neighbour.
    emit left(m_id);
    QWidget::closeEvent(event);
}
