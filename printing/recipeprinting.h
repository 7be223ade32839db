#pragma once

#include <QList>
#include <QString>

struct Recipe;
class QPdfWriter;
class QPrinter;

// Courier 10 pt, first baseline 50 pt below and left edge 50 pt right of the printable corner,
// wrapped at 450 pt; lines that do not fit go on to further pages laid out the same way.
void printRecipeText(QPrinter &printer, const QString &text);

// Every recipe in that layout, each starting on a new page, after a contents page that lists them
// by category with the pages they start on, each name on one line in its own direction, cut short
// with "…" where it would reach its page number. The recipes come in the order they are to appear.
// False when the pages could not be painted; whether they reached the writer's file is the file's
// to tell.
bool printRecipeBook(QPdfWriter &writer, const QList<Recipe> &recipes);
