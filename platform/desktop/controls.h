#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <initializer_list>

class QAction;
class QKeySequence;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;

// Controls of a window laid out at fixed places, each with its name and what a screen reader says.
namespace Controls {

template<class Control>
Control *place(QWidget *parent, const char *name, const QRect &geometry, const QString &accessibleName)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    control->setAccessibleName(accessibleName);
    return control;
}

// A push button that Return activates only when the window makes it the default button.
QPushButton *button(QWidget *parent, const char *name, const QRect &geometry, const QString &caption);
// One line of black text on an opaque background; a screen reader names the buddy after it.
QLabel *label(QWidget *parent, const char *name, const QRect &geometry, const QString &text, QWidget *buddy = nullptr);
// A one-line text field without the usual length limit: cutting a stored text would lose part of it.
QLineEdit *lineField(QWidget *parent, const char *name, const QRect &geometry, const QString &accessibleName);
// A menu item with its name and shortcut; the shortcut is shown beside the caption.
QAction *menuAction(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut);
// Keyboard focus moves through the controls in this order.
void chainTabOrder(std::initializer_list<QWidget *> controls);
// Escape closes the window from any of its controls, as it closes a dialog.
void closeOnEscape(QWidget *window);

} // namespace Controls
