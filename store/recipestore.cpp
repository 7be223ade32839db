#include "store/recipestore.h"

#include <array>

Outcome<RecipeEdit> RecipeStore::update(const Recipe &original, const Recipe &changed)
{
    if (const Outcome<void> begun = beginEdit(); !begun)
        return begun.failure();
    const Outcome<StoredRow> stored = readEdited(original.id);
    if (!stored) {
        cancelEdit();
        // A recipe that is gone was removed by someone else, as much a conflict as a changed one;
        // a read that stopped on its way is the database's failure.
        const Failure &failure = stored.failure();
        if (failure.kind == Failure::NotFound)
            return Failure{failure.reason.isEmpty() ? Failure::Conflict : Failure::Database, failure.reason};
        return failure;
    }
    const RecipeMerge merge(original, changed, (*stored)->recipe);
    if (!merge.conflicts.isEmpty()) {
        cancelEdit();
        return Failure{Failure::Conflict, QString()};
    }
    const Outcome<StoredRow> written = writeEdit(**stored, merge);
    if (!written)
        return written.failure();
    return RecipeEdit{*stored, *written};
}

Outcome<void> RecipeStore::listAll(const RecipeRow &recipe)
{
    return listAllBytes([&recipe](const RecipeBytes &bytes) {
        Recipe read;
        read.id = bytes.id;
        for (int field = 0; field < RecipeFieldCount; ++field)
            read.*RecipeFields[field] = QString::fromUtf8(bytes.fields[field]);
        recipe(read);
    });
}

namespace {

// "YYYY-MM-DD HH:MM:SS.SSS" read by hand: a long history reads thousands, and QDateTime's parser of
// formats takes longer than reading the rows.
QDateTime utcMoment(QByteArrayView text)
{
    const auto number = [text](qsizetype from, qsizetype digits) {
        int value = 0;
        for (qsizetype at = from; at < from + digits; ++at) {
            if (at >= text.size() || text[at] < '0' || text[at] > '9')
                return -1;
            value = value * 10 + (text[at] - '0');
        }
        return value;
    };
    if (text.size() != 23)
        return {};
    return QDateTime(QDate(number(0, 4), number(5, 2), number(8, 2)),
                     QTime(number(11, 2), number(14, 2), number(17, 2), number(20, 3)), Qt::UTC);
}

// Every set of fields a change can name, made once: thousands of versions share a few lists
// instead of each making its own.
const std::array<QList<int>, 1 << RecipeFieldCount> &fieldLists()
{
    static const auto lists = [] {
        std::array<QList<int>, 1 << RecipeFieldCount> made;
        for (int bits = 0; bits < int(made.size()); ++bits) {
            for (int field = 0; field < RecipeFieldCount; ++field) {
                if (bits & (1 << field))
                    made[bits] << field;
            }
        }
        return made;
    }();
    return lists;
}

} // namespace

RecipeVersion RecipeVersion::fromColumns(qint64 version, qint64 recipeId, QByteArrayView changed, QByteArrayView who,
                                         QByteArrayView change, qint64 fields)
{
    RecipeVersion read;
    read.version = version;
    read.recipeId = recipeId;
    read.changed = utcMoment(changed);
    read.who = QString::fromUtf8(who);
    const QByteArrayView changes[]{"kept", "added", "edited", "deleted"};
    for (int kind = 0; kind < int(std::size(changes)); ++kind) {
        if (change == changes[kind])
            read.change = Change(kind);
    }
    read.fields = fieldLists()[fields & ((1 << RecipeFieldCount) - 1)];
    return read;
}
