#include "store/recipefile.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iterator>
#include <string>

namespace {

constexpr int Version = 1;
// Recipes are handed to the device in writes of about this size rather than one at a time.
constexpr size_t PendingBytes = 64 * 1024;
const QString Format = QStringLiteral("brewlio-recipes");

struct Field
{
    const char *key;
    QString Recipe::*member;
};

const Field Fields[] = {{"category", &Recipe::category},
                        {"name", &Recipe::name},
                        {"yield", &Recipe::yield},
                        {"ingredients", &Recipe::ingredients},
                        {"preparation", &Recipe::preparation}};
// A JSON object's members have always been written in the order of their keys. Fields are in the
// order of RecipeFields, so a place in one is the place in the other.
const int FieldsByKey[] = {0, 3, 1, 4, 2};

// The text as a JSON string, escaped as QJsonDocument escapes it: quotes, backslashes and control
// characters only. Every byte of a multi-byte UTF-8 sequence is above them, so bytes will do; the
// runs between escapes are copied whole.
void appendJsonString(std::string &json, QByteArrayView utf8)
{
    static constexpr char Hex[] = "0123456789abcdef";
    json += '"';
    const char *run = utf8.begin();
    for (const char *at = run; at != utf8.end(); ++at) {
        const auto code = static_cast<unsigned char>(*at);
        if (code >= 0x20 && code != '"' && code != '\\')
            continue;
        json.append(run, at - run);
        run = at + 1;
        json += '\\';
        switch (*at) {
        case '"':
        case '\\': json += *at; break;
        case '\b': json += 'b'; break;
        case '\f': json += 'f'; break;
        case '\n': json += 'n'; break;
        case '\r': json += 'r'; break;
        case '\t': json += 't'; break;
        default:
            json += "u00";
            json += Hex[code >> 4];
            json += Hex[code & 0xf];
        }
    }
    json.append(run, utf8.end() - run);
    json += '"';
}

// Bytes that are not UTF-8 are written as they always were, read into a text first: each
// malformed sequence a replacement character, and a byte order mark at the start left out.
void appendJsonText(std::string &json, QByteArrayView utf8)
{
    if (utf8.isValidUtf8() && !utf8.startsWith("\xef\xbb\xbf"))
        appendJsonString(json, utf8);
    else
        appendJsonString(json, QString::fromUtf8(utf8).toUtf8());
}

QString tr(const char *text)
{
    return QCoreApplication::translate("RecipeFile", text);
}

RecipeFile::Reading failed(const QString &error)
{
    return {{}, error};
}

// JSON's first two characters are ASCII: in UTF-16 or UTF-32 one of the first two bytes is NUL, but
// after a byte order mark.
bool isUtf16Or32(const QByteArray &bytes)
{
    return bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")
        || (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0'));
}

RecipeFile::Reading notJson(const QByteArray &bytes, const QJsonParseError &error)
{
    // A file cut short fails where its bytes end.
    if (error.offset >= bytes.trimmed().size())
        return failed(tr("The file ends before its recipes do, at byte %1: it is truncated.").arg(error.offset));
    return failed(tr("The file is not JSON: %1 at byte %2.").arg(error.errorString()).arg(error.offset));
}

} // namespace

namespace RecipeFile {

Writer::Writer(QIODevice &out) : m_out(out)
{
    put("{\n    \"format\": \"" + Format.toStdString() + "\",\n    \"recipes\": [\n");
}

void Writer::add(const RecipeBytes &recipe)
{
    m_pending += m_empty ? "        {\n" : ",\n        {\n";
    for (const int field : FieldsByKey) {
        m_pending += "            \"";
        m_pending += Fields[field].key;
        m_pending += "\": ";
        appendJsonText(m_pending, recipe.fields[field]);
        m_pending += field == FieldsByKey[std::size(FieldsByKey) - 1] ? "\n" : ",\n";
    }
    m_pending += "        }";
    m_empty = false;
    if (m_pending.size() >= PendingBytes) {
        put(m_pending);
        m_pending.clear();
    }
}

bool Writer::finish()
{
    m_pending += m_empty ? "" : "\n";
    m_pending += "    ],\n    \"version\": " + std::to_string(Version) + "\n}\n";
    return put(m_pending);
}

bool Writer::put(std::string_view bytes)
{
    m_written = m_written && m_out.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    return m_written;
}

Reading read(QByteArray bytes)
{
    if (isUtf16Or32(bytes))
        return failed(tr("The file is in UTF-16 or UTF-32; recipe files are in UTF-8."));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return notJson(bytes, error);
    bytes = QByteArray();
    const QJsonObject file = document.object();
    if (!document.isObject() || file.value(QStringLiteral("format")) != Format)
        return failed(tr("The file is not a Brewlio recipe file: its \"format\" is not \"%1\".").arg(Format));
    const QJsonValue version = file.value(QStringLiteral("version"));
    if (!version.isDouble())
        return failed(tr("The file's \"version\" is not a number."));
    if (version != Version)
        return failed(
            tr("The file is of version %1; this Brewlio reads version %2.").arg(version.toDouble()).arg(Version));
    const QJsonValue list = file.value(QStringLiteral("recipes"));
    if (!list.isArray())
        return failed(tr("The file has no list \"recipes\"."));
    Reading reading;
    const QJsonArray recipes = list.toArray();
    reading.recipes.reserve(recipes.size());
    for (qsizetype number = 1; number <= recipes.size(); ++number) {
        const QJsonValue entry = recipes.at(number - 1);
        if (!entry.isObject())
            return failed(tr("Recipe %1 is not an object.").arg(number));
        const QJsonObject fields = entry.toObject();
        Recipe recipe;
        for (const Field &field : Fields) {
            const QJsonValue value = fields.value(QLatin1String(field.key));
            if (value.isUndefined())
                return failed(tr("Recipe %1: the field \"%2\" is missing.").arg(number).arg(field.key));
            if (!value.isString())
                return failed(tr("Recipe %1: the field \"%2\" is not a string.").arg(number).arg(field.key));
            recipe.*field.member = value.toString();
            // A \u escape may name half of a surrogate pair; the store would keep it as "?".
            if (!(recipe.*field.member).isValidUtf16())
                return failed(tr("Recipe %1: the field \"%2\" holds half of a surrogate pair (a lone \\u escape), "
                                 "which is no character.")
                                  .arg(number)
                                  .arg(field.key));
        }
        reading.recipes.append(recipe);
    }
    return reading;
}

} // namespace RecipeFile
