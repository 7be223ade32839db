/*
 * Drives an ExactTextArea through QTest's data-driven slots: each _data function builds a table of
 * rows, and QTest runs the matching test once per row, fetching its columns by name. The first
 * test checks that text which is set and then only navigated, selected and copied comes back
 * character for character, while the document shows the expected number of lines. The second
 * checks that after typed edits the line breaks come back as '\n', and that setting the text again
 * restores the exact text. The third checks wrapping and the scroll bars.
 */
#include "platform/desktop/exacttextarea.h"

#include <QKeySequence>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

// The multi-line text area of both recipe windows: what it gives back, and how it shows text.
class ExactTextAreaTest : public QObject
{
    Q_OBJECT

private slots:
    void untouchedTextComesBackExactly_data();
    void untouchedTextComesBackExactly();
    void editedTextComesBackAsShown_data();
    void editedTextComesBackAsShown();
    void longLinesWrapUnderAVerticalScrollBar();
};

void ExactTextAreaTest::untouchedTextComesBackExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shownLines");
    // The shown line count is the number of '\n' plus one, so even empty text shows one line.
    QTest::newRow("empty") << QString() << 1;
    // Three '\n' separate four lines, and the last of them is empty.
    QTest::newRow("several lines") << QStringLiteral("2 shots espresso\n\n100 ml milk\n") << 4;
    // Each "\r\n" shows as a single break, so two breaks give three lines.
    QTest::newRow("carriage return and line feed") << QStringLiteral("Milk\r\nSugar\r\n") << 3;
    // A lone '\r' is also shown as a break, giving three lines.
    QTest::newRow("lone carriage returns") << QStringLiteral("Milk\rSugar\r") << 3;
    QTest::newRow("line separator") << QStringLiteral("Milk\u2028Sugar") << 2;
    QTest::newRow("paragraph separator") << QStringLiteral("Milk\u2029Sugar") << 2;
    QTest::newRow("no-break spaces") << QStringLiteral("100\u00a0g sucre, 2\u00a0cl rhum") << 1;
    QTest::newRow("tabs and quotes") << QStringLiteral("a\tb 'c' \"d\"") << 1;
    QTest::newRow("non-Latin") << QStringLiteral("Кофе ☕ قهوة 珈琲") << 1;
    // 50000 lines, each ending in '\n', give 50001 shown lines, with the last one empty.
    QTest::newRow("long") << QStringLiteral("Stir.\n").repeated(50000) << 50001;
}

void ExactTextAreaTest::untouchedTextComesBackExactly()
{
    QFETCH(QString, text);
    QFETCH(int, shownLines);
    ExactTextArea area;
    // Setting other text first checks that a later setText replaces it completely, and that text()
    // returns the latest text given.
    area.setText(QStringLiteral("something else"));
    area.setText(text);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Moving about, selecting and copying change nothing.
    QTest::keySequence(&area, QKeySequence::MoveToEndOfDocument);
    QTest::keySequence(&area, QKeySequence::SelectStartOfLine);
    QTest::keySequence(&area, QKeySequence::Copy);
    QCOMPARE(area.text(), text);
    // Shown lines are counted from the document and not from text(), because text() keeps the
    // original breaks.
    QCOMPARE(area.document()->toPlainText().count(QLatin1Char('\n')) + 1, shownLines);
}

void ExactTextAreaTest::editedTextComesBackAsShown_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QKeySequence>("keys"); // pressed with the cursor at the start
    QTest::addColumn<QString>("expected");
    // X is pressed without Shift, so it types a lowercase x. Once an edit is made, "\r\n" and a
    // lone '\r' each come back as one '\n'.
    QTest::newRow("carriage returns") << QStringLiteral("a\r\nb\rc") << false << QKeySequence(QStringLiteral("X"))
                                      << QStringLiteral("xa\nb\nc");
    // After an edit, each Unicode line or paragraph separator comes back as '\n'.
    QTest::newRow("separators") << QStringLiteral("a\u2028b\u2029c") << false << QKeySequence(QStringLiteral("X"))
                                << QStringLiteral("xa\nb\nc");
    QTest::newRow("no-break spaces kept")
        << QStringLiteral("100\u00a0g") << false << QKeySequence(QStringLiteral("X")) << QStringLiteral("x100\u00a0g");
    // Return and Shift+Return each insert one break at the start, and both read back as '\n'.
    QTest::newRow("Return and Shift+Return")
        << QStringLiteral("ab") << false << QKeySequence(QStringLiteral("Return, Shift+Return"))
        << QStringLiteral("\n\nab");
    QTest::newRow("emptied") << QStringLiteral("a\rb") << false << QKeySequence(QStringLiteral("Ctrl+A, Del"))
                             << QString();
    // Undoing the only edit returns the exact given text, "\r\n" included.
    QTest::newRow("typed, then undone") << QStringLiteral("a\r\nb") << false
                                        << QKeySequence(QStringLiteral("X, Ctrl+Z")) << QStringLiteral("a\r\nb");
    // A read-only area ignores both the typing and Return, so the untouched text comes back exact.
    QTest::newRow("read-only") << QStringLiteral("a\r\nb") << true << QKeySequence(QStringLiteral("X, Return"))
                               << QStringLiteral("a\r\nb");
}

void ExactTextAreaTest::editedTextComesBackAsShown()
{
    QFETCH(QString, given);
    QFETCH(bool, readOnly);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, expected);
    ExactTextArea area;
    area.setReadOnly(readOnly);
    area.setText(given);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QTest::keySequence(&area, keys);
    QCOMPARE(area.text(), expected);

    // Given again, the text is exact again.
    area.setText(given);
    QCOMPARE(area.text(), given);
}

void ExactTextAreaTest::longLinesWrapUnderAVerticalScrollBar()
{
    ExactTextArea area;
    area.resize(166, 80);
    area.setText(QStringLiteral("Steam the milk to sixty-five degrees and pour it over a double espresso. ")
                 + QString(200, QLatin1Char('x')));
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QTextLayout *layout = area.document()->firstBlock().layout();
    QVERIFY(layout->lineCount() > 2); // the words wrap, and so does the word too long for a line
    // Every laid-out line must fit within the viewport, so no horizontal scrolling is ever needed.
    for (int line = 0; line < layout->lineCount(); ++line)
        QVERIFY(layout->lineAt(line).naturalTextWidth() <= area.viewport()->width());
    QVERIFY(!area.horizontalScrollBar()->isVisible());
    QVERIFY(area.verticalScrollBar()->isVisible());

    area.setText(QStringLiteral("Milk"));
    QVERIFY(area.verticalScrollBar()->isVisible()); // also when there is nothing to scroll
}

QTEST_MAIN(ExactTextAreaTest)
#include "tst_exacttextarea.moc"
