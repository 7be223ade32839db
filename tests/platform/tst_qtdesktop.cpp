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
    void hurriedWaysOutOfAChoiceTakeTheSafeAnswer_data();
    void hurriedWaysOutOfAChoiceTakeTheSafeAnswer();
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

void QtDesktopTest::hurriedWaysOutOfAChoiceTakeTheSafeAnswer_data()
{
    QTest::addColumn<int>("key"); // 0: the close box
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("close box") << 0;
}

void QtDesktopTest::hurriedWaysOutOfAChoiceTakeTheSafeAnswer()
{
    QFETCH(int, key);
    ModalDriver<QMessageBox> driver([key](QMessageBox &box) {
        if (key)
            QTest::keyClick(&box, Qt::Key(key));
        else
            box.close();
    });
    QtDesktop desktop;
    QCOMPARE(desktop.choose(QStringLiteral("Which one?"),
                            {QStringLiteral("Overwrite"), QStringLiteral("Keep"), QStringLiteral("Copy")}, 1),
             1);
    QCOMPARE(driver.met(), 1);
}

QTEST_MAIN(QtDesktopTest)
#include "tst_qtdesktop.moc"
