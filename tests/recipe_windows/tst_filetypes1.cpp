/*
 * Tests FileTypes1's two file types, Text and Html. Calling _Initialize again, or an accessor,
 * must not add entries, and allFileTypes keeps Text before Html. Each type must have its name, a
 * single extension, a "Name (*.ext)" filter and the imported flag, with no MIME, Mac type, creator
 * or conformsTo values.
 */
#include "recipe_windows/filetypes1.h"

#include <QTest>

class FileTypes1Test : public QObject
{
    Q_OBJECT

private slots:
    void typesAreMadeOnceInOrder();
    void eachType_data();
    void eachType();
};

void FileTypes1Test::typesAreMadeOnceInOrder()
{
    // Two _Initialize calls and an accessor call must still leave exactly two entries.
    FileTypes1::_Initialize();
    FileTypes1::_Initialize();
    FileTypes1::Text();
    const QList<FileType> &all = FileTypes1::allFileTypes();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].name, QStringLiteral("Text"));
    QCOMPARE(all[1].name, QStringLiteral("Html"));
}

void FileTypes1Test::eachType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("filter");
    QTest::newRow("Text") << "Text" << "txt" << "Text (*.txt)";
    QTest::newRow("Html") << "Html" << "html" << "Html (*.html)";
}

void FileTypes1Test::eachType()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, filter);
    // The row's name picks which accessor is checked.
    const FileType &type = name == QLatin1String("Text") ? FileTypes1::Text() : FileTypes1::Html();
    QCOMPARE(type.name, name);
    QCOMPARE(type.extensions, QStringList{extension});
    QCOMPARE(type.filter(), filter);
    QVERIFY(type.imported);
    QVERIFY(type.mimeType.isEmpty() && type.macType.isEmpty() && type.macCreator.isEmpty()
            && type.conformsTo.isEmpty());
}

QTEST_GUILESS_MAIN(FileTypes1Test)
#include "tst_filetypes1.moc"
