#pragma once

#include <QString>

struct Recipe;
class QPrinter;

// The plain-text form of a recipe that saving and printing share: the name, "yield: " and the
// yield, "Ingredients:" and the ingredients, "Preparation: " and the preparation, with line feeds.
QString recipeText(const Recipe &recipe);

// Writes the text as UTF-8 without a byte-order mark. Where the folder allows it the file is
// replaced whole or not at all, so a failed save keeps what was there; a file the user may
// write in a folder the user may not is written in place.
bool saveRecipeText(const QString &file, const QString &text);

// Courier 10 pt, first baseline 50 pt below and left edge 50 pt right of the printable corner,
// wrapped at 450 pt; lines that do not fit go on to further pages laid out the same way.
void printRecipeText(QPrinter &printer, const QString &text);
