#include "platform/desktop/controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

class ControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void labelLeavesItsFieldInSight();
};

// The view window's "Serves:" label reaches seven pixels into the yield field beside it. Drawn over the
// field, its opaque background hid the field's edge and half of a one-digit yield.
void ControlsTest::labelLeavesItsFieldInSight()
{
    QWidget window;
    window.resize(200, 120);
    QLineEdit *field = Controls::lineField(&window, "YieldField", {79, 74, 53, 28}, QStringLiteral("Serves:"));
    field->setText(QStringLiteral("1"));
    QLabel *label = Controls::label(&window, "Label4", {20, 76, 66, 20}, QStringLiteral("Serves:"), field);

    const QRect overlap = label->geometry().intersected(field->geometry());
    QVERIFY(!overlap.isEmpty());
    QCOMPARE(window.childAt(overlap.topLeft()), field);
    QCOMPARE(window.childAt(overlap.bottomRight()), field);
    // Where the field is not, the label is still seen.
    QCOMPARE(window.childAt(label->geometry().topLeft()), label);
}

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
