#pragma once

#include <QObject>
#include <QtGlobal>

// The control that the window names so, found as a test finds it: by its objectName. A missing
// one stops the run with both names, since no step of a test can go on without its control.
template<class Control>
Control *child(const QObject &parent, const char *name)
{
    auto *found = parent.findChild<Control *>(QLatin1String(name));
    if (!found)
        qFatal("%s has no %s named \"%s\"", qPrintable(parent.objectName()), Control::staticMetaObject.className(),
               name);
    return found;
}

template<class Control>
Control *child(const QObject *parent, const char *name)
{
    return child<Control>(*parent, name);
}
