#pragma once

#include "store/recipe.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <string>
#include <string_view>

// The file that carries recipes from one Brewlio to another (docs/recipe-file.md):
// {"format": "brewlio-recipes", "version": 1, "recipes": [{"category", "name", "yield",
// "ingredients", "preparation"}, ...]}, every field a string.
namespace RecipeFile {

// Writes the file as its recipes come, one at a time, so that the memory it takes does not grow
// with the book.
class Writer
{
public:
    explicit Writer(QIODevice &out);
    void add(const RecipeBytes &recipe);
    // Ends the file: whether out took every byte.
    bool finish();

private:
    bool put(std::string_view bytes);

    QIODevice &m_out;
    bool m_empty = true;
    bool m_written = true;
    std::string m_pending; // recipes not yet handed to out; kept, so that its memory serves them all
};

struct Reading
{
    QList<Recipe> recipes; // ids left at 0: a file's ids mean nothing in this database
    QString error; // what is wrong with the file, and where; empty when it was read

    bool ok() const { return error.isEmpty(); }
};

// All of the file's recipes, or none and what is wrong.
// The bytes go before the recipes are made from what was parsed.
Reading read(QByteArray bytes);

} // namespace RecipeFile
