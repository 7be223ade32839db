#pragma once

#include <QByteArray>
#include <QList>

// The columns of Items that hold a recipe's five texts, in the order of RecipeFields.
inline constexpr const char *RecipeColumns[] = {"category", "name", "yield", "ingredients", "preparation"};

// The UPDATE of just these fields of one recipe: their values are parameters 1 to n, in the order
// given, and the id is the last. placeholder(n) is how the store's database writes parameter n.
template<typename Placeholder>
QByteArray updateOfFields(const QList<int> &fields, Placeholder placeholder)
{
    QByteArray sql = "UPDATE Items SET ";
    int parameter = 1;
    for (int field : fields) {
        sql += QByteArray(parameter == 1 ? "" : ",") + RecipeColumns[field] + "=" + placeholder(parameter);
        ++parameter;
    }
    return sql + " WHERE id=" + placeholder(parameter);
}
