#include "platform/qtdesktop.h"
#include "support/modaldriver.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

class QtDesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void messageShowsItsTextAsWritten();
};

// Messages carry text from outside, such as a database's error or a recipe's name: markup in it is
// shown as written, and its line breaks break the line.
void QtDesktopTest::messageShowsItsTextAsWritten()
{
    const QString text = QStringLiteral("<b>x</b>\nline");
    QString shown;
    int shownLines = 0;
    ModalDriver<QMessageBox> driver([&](QMessageBox &box) {
        if (const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            // What a screen reader reads is what the label shows: rich text would read "x line".
            shown = QAccessible::queryAccessibleInterface(const_cast<QLabel *>(label))->text(QAccessible::Name);
            shownLines = label->sizeHint().height() / label->fontMetrics().lineSpacing();
        }
        box.button(QMessageBox::Ok)->click();
    });
    QtDesktop desktop;
    desktop.message(text);
    QCOMPARE(driver.met(), 1);
    QCOMPARE(shown, text);
    QCOMPARE(shownLines, 2);
}

QTEST_MAIN(QtDesktopTest)
#include "tst_qtdesktop.moc"
