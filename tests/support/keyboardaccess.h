#pragma once

#include <QAccessible>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

// What a screen reader announces a control as: the name of the label that labels it, else the
// control's own accessible name. On Linux a combo box's own name is its current row, so its
// caption can only come from its label.
inline QString spokenName(QWidget *control)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible)
        return {};
    const auto labels = accessible->relations(QAccessible::Label);
    return labels.isEmpty() ? accessible->text(QAccessible::Name) : labels.first().first->text(QAccessible::Name);
}

// The controls the focus goes to when the user presses Tab on control, and Shift+Tab after it,
// in the control's shown and active window, as the keyboard delivers them.
inline QStringList tabThereAndBack(QWidget *control)
{
    QWidget *window = control->window();
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return {QStringLiteral("window not active")};
    control->setFocus();
    const auto focused
        = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    const QString forth = focused();
    QTest::keyClick(window->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    return {forth, focused()};
}
