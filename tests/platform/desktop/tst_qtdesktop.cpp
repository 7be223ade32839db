#include "platform/desktop/qtdesktop.h"
#include "support/modaldriver.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

class QtDesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void messageShowsItsTextAsWritten();
    void hurriedWaysOutOfAChoiceTakeTheSafeAnswer_data();
    void hurriedWaysOutOfAChoiceTakeTheSafeAnswer();
    void longChoiceFitsTheScreen_data();
    void longChoiceFitsTheScreen();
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
    QTest::addColumn<QString>("text");
    // A long text brings a button of its own, "Show Details...".
    const QString texts[]{QStringLiteral("Which one?"), QStringLiteral("Which one?\n").repeated(100)};
    for (const QString &text : texts) {
        const char *length = text.size() > 20 ? "long" : "short";
        QTest::addRow("Return, %s", length) << int(Qt::Key_Return) << text;
        QTest::addRow("Escape, %s", length) << int(Qt::Key_Escape) << text;
        QTest::addRow("close box, %s", length) << 0 << text;
    }
}

void QtDesktopTest::hurriedWaysOutOfAChoiceTakeTheSafeAnswer()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    ModalDriver<QMessageBox> driver([key](QMessageBox &box) {
        if (key)
            QTest::keyClick(&box, Qt::Key(key));
        else
            box.close();
    });
    QtDesktop desktop;
    QCOMPARE(desktop.choose(text, {QStringLiteral("Overwrite"), QStringLiteral("Keep"), QStringLiteral("Copy")}, 1), 1);
    QCOMPARE(driver.met(), 1);
}

void QtDesktopTest::longChoiceFitsTheScreen_data()
{
    QTest::addColumn<QString>("text");
    QStringList lines;
    for (int line = 1; line <= 10000; ++line)
        lines << QStringLiteral("%1 g coffee").arg(line);
    QTest::newRow("10,000 lines") << lines.join(QLatin1Char('\n'));
    QTest::newRow("one long word") << QString(5000, QLatin1Char('m'));
}

// A question may carry a recipe's texts, of any length: it still fits the screen, every answer
// in sight, and the whole text can be reached.
void QtDesktopTest::longChoiceFitsTheScreen()
{
    QFETCH(QString, text);
    QRect box;
    QRect screen;
    QList<QRect> answers;
    QString whole;
    ModalDriver<QMessageBox> driver([&](QMessageBox &question) {
        whole = question.detailedText().isEmpty() ? question.text() : question.detailedText();
        screen = question.screen()->availableGeometry();
        box = question.frameGeometry();
        for (QAbstractButton *answer : question.buttons())
            answers << QRect(answer->mapToGlobal(QPoint(0, 0)), answer->size());
        question.buttons().constFirst()->click();
    });
    QtDesktop desktop;
    desktop.choose(text, {QStringLiteral("Overwrite"), QStringLiteral("Keep")}, 1);
    QCOMPARE(driver.met(), 1);
    // As wide as a small screen, Qt lets its frame stand over the edges; not so its height.
    QVERIFY2(box.height() <= screen.height(), qPrintable(QString::number(box.height())));
    for (const QRect &answer : answers)
        QVERIFY(screen.contains(answer));
    QCOMPARE(whole, text);
}

QTEST_MAIN(QtDesktopTest)
#include "tst_qtdesktop.moc"
