#pragma once

#include "store/recipe.h"
#include "store/servicetext.h"

#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Desktop;
class LineColumn;
class QLabel;
class RecipeStore;
class ScreenAwake;

// A recipe read from across the bar while drinks are made: large light type on dark, the
// directions a step at a time, the servings scaled, a timer for the step. It follows the book:
// what anyone changes in the shown recipe shows within a second.
class ServiceWindow : public QWidget
{
    Q_OBJECT
public:
    // The id of the recipe that many places further down the main window's list (up when
    // negative) from the recipe with id; 0 when the list has none there.
    using Neighbour = std::function<qint64(qint64 id, int places)>;
    // Milliseconds on a clock that only moves forward.
    using Clock = std::function<qint64()>;

    static constexpr int FollowIntervalMs = 500;

    ServiceWindow(RecipeStore &store, Desktop &desktop, qint64 id, Neighbour neighbour, QWidget *parent = nullptr);
    ~ServiceWindow() override;

    // The clock the step timer reads, looked at every tickMs while it runs.
    void setClock(Clock clock, int tickMs);
    void print();

signals:
    // The window was left showing the recipe with this id.
    void left(qint64 id);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    // Another recipe, at its own servings and first step.
    void open(qint64 id);
    void openNeighbour(int places);
    // Reads the shown recipe again and shows what changed in it.
    void follow();
    void showNotice(const QString &notice);
    // The notice in place of the recipe, or the recipe in place of the notice.
    void showNoticeInstead(bool notice);
    void showRecipe();
    void showServings();
    void moveToStep(int step);
    // The time the current step names, if any.
    std::optional<ServiceText::Duration> currentDuration() const;
    void changeServings(int change);
    void scaleType();
    QString printedText() const;

    void toggleTimer();
    void stopTimer();
    void tick();
    void flash();

    RecipeStore &m_store;
    Desktop &m_desktop;
    Neighbour m_neighbour;
    qint64 m_id = 0;
    std::optional<Recipe> m_recipe; // as last read; nothing while it cannot be shown
    int m_servings = 0;
    int m_step = 0;
    QStringList m_ingredients;
    QStringList m_steps;

    QLabel *m_nameLabel = nullptr;
    QLabel *m_servesLabel = nullptr;
    QLabel *m_durationLabel = nullptr;
    QLabel *m_timerLabel = nullptr;
    QLabel *m_noticeLabel = nullptr;
    QLabel *m_hintLabel = nullptr;
    QWidget *m_body = nullptr;
    LineColumn *m_ingredientColumn = nullptr;
    LineColumn *m_stepColumn = nullptr;

    QTimer m_followTimer;
    QTimer m_tickTimer;
    QTimer m_flashTimer;
    Clock m_clock;
    qint64 m_timerEnd = 0;
    int m_flashesLeft = 0;
    std::unique_ptr<ScreenAwake> m_screenAwake;
};
