#pragma once

#include "store/recipe.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The file that carries recipes from one Brewlio to another (docs/recipe-file.md):
// {"format": "brewlio-recipes", "version": 1, "recipes": [{"category", "name", "yield",
// "ingredients", "preparation"}, ...]}, every field a string.
namespace RecipeFile {

QByteArray write(const QList<Recipe> &recipes);

struct Reading
{
    QList<Recipe> recipes; // ids left at 0: a file's ids mean nothing in this database
    QString error; // what is wrong with the file, and where; empty when it was read

    bool ok() const { return error.isEmpty(); }
};

// All of the file's recipes, or none and what is wrong.
Reading read(const QByteArray &bytes);

} // namespace RecipeFile
