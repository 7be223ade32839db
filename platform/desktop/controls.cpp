/*
 * Builds the fixed-place controls declared in the header. Each helper creates its widget through
 * place, which sets the parent, object name, geometry and accessible name, and then adds only what
 * its kind of control needs. Tab order and Escape are set for a window once its controls exist.
 */
#include "platform/desktop/controls.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

#include <limits>

namespace Controls {

QPushButton *button(QWidget *parent, const char *name, const QRect &geometry, const QString &caption)
{
    auto *control = place<QPushButton>(parent, name, geometry, caption);
    // place sets only the accessible name, so the caption must also be set as the shown text.
    control->setText(caption);
    // Without this, a button holding focus in a dialog would take Return as its own.
    control->setAutoDefault(false);
    return control;
}

QLabel *label(QWidget *parent, const char *name, const QRect &geometry, const QString &text, QWidget *buddy)
{
    auto *control = place<QLabel>(parent, name, geometry, text);
    control->setText(text);
    control->setBuddy(buddy);
    // A label may reach into the field it names ("Serves:" in the view window does); the field stays
    // on top, so that the label's background never hides its text.
    if (buddy)
        control->stackUnder(buddy);
    // The filled background is what hides anything the label overlaps, so its text is kept black
    // on it whatever the style's colors.
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    control->setPalette(palette);
    return control;
}

QLineEdit *lineField(QWidget *parent, const char *name, const QRect &geometry, const QString &accessibleName)
{
    auto *field = place<QLineEdit>(parent, name, geometry, accessibleName);
    // QLineEdit otherwise cuts text at 32767 characters.
    field->setMaxLength(std::numeric_limits<int>::max());
    return field;
}

QAction *menuAction(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}

void chainTabOrder(std::initializer_list<QWidget *> controls)
{
    QWidget *previous = nullptr;
    for (QWidget *control : controls) {
        // The first control has no predecessor; for {a, b, c} this sets a before b, then b before
        // c.
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void closeOnEscape(QWidget *window)
{
    // The shortcut is a child of the window, so it lives as long as the window does, and its
    // window context makes it fire from any control inside.
    auto *close = new QShortcut(QKeySequence::Cancel, window);
    QObject::connect(close, &QShortcut::activated, window, &QWidget::close);
}

} // namespace Controls
