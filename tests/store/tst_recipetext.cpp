#include "recipe_windows/exacttextarea.h"
#include "recipe_windows/viewwindow.h"
#include "support/filebytes.h"
#include "support/fakedesktop.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// Saving a viewed recipe as a text file: the bytes written and what happens when writing fails.
class RecipeTextTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void savedBytes_data();
    void savedBytes();
    void eachSaveWritesOneCopy_data();
    void eachSaveWritesOneCopy();
    void unsavedFolderStaysAsItWas_data();
    void unsavedFolderStaysAsItWas();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDesktop> m_desktop;
    std::unique_ptr<viewWindow> m_view;
};

namespace {

const QByteArray LatteText("Latte\n\nyield: 2\n\nIngredients:\nMilk\n\nPreparation: \nSteam");

// Every entry below the folder with its bytes; folders map to "<dir>".
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        entries.insert(entry, it.fileInfo().isDir() ? QByteArray("<dir>") : fileBytes(entry));
    }
    return entries;
}

// Files may not grow beyond a few bytes while it lives, so a write fails halfway as it does on a
// full disk; root is held to the limit as well.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

void RecipeTextTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_desktop = std::make_unique<FakeDesktop>();
    m_view = std::make_unique<viewWindow>(*m_desktop);
    m_view->show();
}

void RecipeTextTest::savedBytes_data()
{
    QTest::addColumn<QStringList>("fields"); // name, yield, ingredients, preparation
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Latte: nine lines, none after Steam")
        << QStringList{"Latte", "2", "Milk", "Steam"} << LatteText;
    QTest::newRow("empty fields: 40 bytes")
        << QStringList{"", "", "", ""} << QByteArray("\n\nyield: \n\nIngredients:\n\n\nPreparation: \n");
    QTest::newRow("fields of several lines")
        << QStringList{"Irish Coffee", "1", "Coffee\nWhiskey\nCream", "Warm the glass.\n\nFloat the cream.\n"}
        << QByteArray("Irish Coffee\n\nyield: 1\n\nIngredients:\nCoffee\nWhiskey\nCream\n\n"
                      "Preparation: \nWarm the glass.\n\nFloat the cream.\n");
    QTest::newRow("UTF-8 without byte-order mark, other line ends as they are")
        << QStringList{QStringLiteral("Café crème"), QStringLiteral("2\u00a0cups"), QStringLiteral("Milk\r\nSugar"),
                       QStringLiteral("Stir\rServe")}
        << QByteArray("Caf\xc3\xa9 cr\xc3\xa8me\n\nyield: 2\xc2\xa0" "cups\n\nIngredients:\nMilk\r\nSugar\n\n"
                      "Preparation: \nStir\rServe");
}

void RecipeTextTest::savedBytes()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, bytes);
    m_view->setName(fields[0]);
    m_view->setYield(fields[1]);
    m_view->setIngredients(fields[2]);
    m_view->setPreparation(fields[3]);
    m_desktop->saveAnswers << path(QStringLiteral("recipe.txt"));

    m_view->PushButton1()->click();
    QCOMPARE(fileBytes(path(QStringLiteral("recipe.txt"))), bytes);
    QCOMPARE(m_desktop->saveFilters, QStringList{QStringLiteral("Text (*.txt)")});
    QCOMPARE(m_desktop->saveSuggestions, QStringList{QStringLiteral("Untitled.txt")});
    QCOMPARE(m_desktop->messages, QStringList());
}

void RecipeTextTest::eachSaveWritesOneCopy_data()
{
    QTest::addColumn<QStringList>("presses"); // "save", "cancel" (a cancelled save) or "print"
    QTest::newRow("save, save") << QStringList{"save", "save"};
    QTest::newRow("save, save, save") << QStringList{"save", "save", "save"};
    QTest::newRow("print, save") << QStringList{"print", "save"};
    QTest::newRow("cancel, save") << QStringList{"cancel", "save"};
}

void RecipeTextTest::eachSaveWritesOneCopy()
{
    QFETCH(QStringList, presses);
    m_view->setName(QStringLiteral("Latte"));
    m_view->setYield(QStringLiteral("2"));
    m_view->setIngredients(QStringLiteral("Milk"));
    m_view->setPreparation(QStringLiteral("Steam"));
    m_desktop->printPdf = path(QStringLiteral("printed.pdf"));
    QStringList saved;
    for (const QString &press : presses) {
        if (press == QLatin1String("print")) {
            m_view->PushButton3()->click();
            continue;
        }
        // The same file each time, and a new one each time: neither may collect copies.
        const QString file = path(QStringLiteral("recipe%1.txt").arg(saved.size() % 2));
        m_desktop->saveAnswers << (press == QLatin1String("save") ? file : QString());
        m_view->PushButton1()->click();
        if (press == QLatin1String("save"))
            saved << file;
    }
    for (const QString &file : std::as_const(saved))
        QCOMPARE(fileBytes(file), LatteText);
    QCOMPARE(m_view->recipeField()->text(), QString::fromUtf8(LatteText));
}

void RecipeTextTest::unsavedFolderStaysAsItWas_data()
{
    QTest::addColumn<QString>("answer"); // the chosen file below the folder; empty cancels
    QTest::addColumn<bool>("limitFileSize");
    QTest::addColumn<QStringList>("messages");
    const QStringList failed{QStringLiteral("Save failed")};
    QTest::newRow("cancelled") << QString() << false << QStringList();
    QTest::newRow("a folder has the chosen name") << QStringLiteral("folder") << false << failed;
    QTest::newRow("the chosen folder is a file") << QStringLiteral("Untitled.txt/Untitled.txt") << false << failed;
    QTest::newRow("writing stops halfway") << QStringLiteral("Untitled.txt") << true << failed;
}

void RecipeTextTest::unsavedFolderStaysAsItWas()
{
    QFETCH(QString, answer);
    QFETCH(bool, limitFileSize);
    QFETCH(QStringList, messages);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeFileBytes(path(QStringLiteral("Untitled.txt")), QByteArray("Espresso\n\nyield: 1\n")));
    m_view->setName(QStringLiteral("Latte"));
    m_view->setPreparation(QString(20000, QLatin1Char('s'))); // more than the size limit lets through
    const auto before = snapshot(m_dir->path());
    if (!answer.isEmpty())
        m_desktop->saveAnswers << path(answer);

    {
        std::optional<FileSizeLimit> limit;
        if (limitFileSize)
            limit.emplace(1000);
        m_view->PushButton1()->click();
    }
    QCOMPARE(m_desktop->messages, messages);
    QCOMPARE(snapshot(m_dir->path()), before);
    QCOMPARE(m_desktop->saveFilters.size(), 1);
}

QTEST_MAIN(RecipeTextTest)
#include "tst_recipetext.moc"
