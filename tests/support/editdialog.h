/*
 * Drives RecipeEditDialog to a close in each way a user can, for data-driven tests. addEndingRows
 * adds a column of endings with one named row per ending, confirms tells which endings accept the
 * dialog, and leave performs an ending on a dialog that is showing.
 */
#pragma once

#include "recipe_windows/recipeeditdialog.h"
#include "support/child.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <initializer_list>

// The ways a user leaves the edit dialog.
enum class Ending { Ok, ReturnKey, Cancel, Escape, CloseBox };

// The column "ending" of a test's table, with a row for each of these endings.
inline void addEndingRows(std::initializer_list<Ending> endings
                          = {Ending::Ok, Ending::ReturnKey, Ending::Cancel, Ending::Escape, Ending::CloseBox})
{
    // Indexed by the enum's value, so these names must stay in the order of Ending.
    static const char *const names[] = {"OK", "Return", "Cancel", "Escape", "close box"};
    QTest::addColumn<Ending>("ending");
    for (Ending ending : endings)
        QTest::newRow(names[int(ending)]) << ending;
}

inline bool confirms(Ending ending)
{
    // Only OK and Return accept; Cancel, Escape and the close box all dismiss.
    return ending == Ending::Ok || ending == Ending::ReturnKey;
}

inline void leave(RecipeEditDialog &dialog, Ending ending)
{
    switch (ending) {
    case Ending::Ok: QTest::mouseClick(child<QPushButton>(dialog, "OkButton"), Qt::LeftButton); break;
    // Return and Escape go to the name field, so the key reaches the dialog through a focused
    // control, and close() does for the close box what the window's button would.
    case Ending::ReturnKey: QTest::keyClick(child<QLineEdit>(dialog, "NameField"), Qt::Key_Return); break;
    case Ending::Cancel: QTest::mouseClick(child<QPushButton>(dialog, "CancelButton"), Qt::LeftButton); break;
    case Ending::Escape: QTest::keyClick(child<QLineEdit>(dialog, "NameField"), Qt::Key_Escape); break;
    case Ending::CloseBox: dialog.close(); break;
    }
}
