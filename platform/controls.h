#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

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

// Return goes to the window's default button whichever button has the focus.
QPushButton *button(QWidget *parent, const char *name, const QRect &geometry, const QString &caption);
// Black text on an opaque background.
QLabel *label(QWidget *parent, const char *name, const QRect &geometry, const QString &text);

} // namespace Controls
