#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>

// Acts on the next modal window of type Window from inside its event loop, as soon as it is
// shown, and counts the windows it met: the test never sleeps waiting for one. Destroying the
// driver cancels it, so a window that never came cannot be acted on by a later test.
template<class Window>
class ModalDriver : public QObject
{
public:
    explicit ModalDriver(std::function<void(Window &)> act) : m_act(std::move(act)) { arm(); }

    int met() const { return m_met; }

private:
    void arm()
    {
        QTimer::singleShot(0, this, [this] {
            if (auto *window = qobject_cast<Window *>(QApplication::activeModalWidget())) {
                ++m_met;
                m_act(*window);
            } else {
                arm();
            }
        });
    }

    std::function<void(Window &)> m_act;
    int m_met = 0;
};
