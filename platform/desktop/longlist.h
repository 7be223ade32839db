#pragma once

#include <QTableView>

// A list of one-line rows that may grow by a million while it is shown. A tree or list view lays
// out all its rows again after each insertion, which at a million rows keeps the window's thread
// busy for tens of milliseconds at every batch; a table of one column whose rows share one height
// keeps nothing per row but that height, so rows appended cost about what there are of them, and
// the rows in sight and the current one stay where they are. To the keyboard it is a list: Home
// and End go to the first row and the last, and Tab leaves it.
class LongList : public QTableView
{
    Q_OBJECT
public:
    explicit LongList(QWidget *parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void changeEvent(QEvent *event) override;

private:
    // Every row as high as one line of text in an item view.
    void fitRowHeight();
};
