#include "main_window/recipeexchange.h"

#include "main_window/failurereporter.h"
#include "platform/database/atomicfile.h"
#include "platform/desktop/desktop.h"
#include "printing/recipeprinting.h"
#include "store/recipefile.h"
#include "store/recipestore.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace {

QString recipeFileFilter()
{
    return RecipeExchange::tr("Brewlio recipes (*.json)");
}

// Why an export does not take the place of the book's own file: every recipe would go with it.
QString bookItself()
{
    return RecipeExchange::tr("it is the file of the recipe book itself.");
}

} // namespace

RecipeExchange::RecipeExchange(RecipeStore &store, Desktop &desktop, FailureReporter &reporter, LocalBook localBook,
                               QObject *parent)
    : QObject(parent), m_store(store), m_desktop(desktop), m_reporter(reporter), m_localBook(std::move(localBook))
{
}

std::optional<QList<Recipe>> RecipeExchange::readAllRecipes()
{
    QList<Recipe> recipes;
    if (const Outcome<void> read = m_store.listAll([&recipes](const Recipe &recipe) { recipes.append(recipe); });
        !read) {
        m_reporter.tell(tr("The recipes could not be read: %1"), read.failure());
        return std::nullopt;
    }
    return recipes;
}

void RecipeExchange::exportRecipes()
{
    if (!m_reporter.ready(m_store))
        return;
    const std::optional<QString> file = m_desktop.saveFileName(recipeFileFilter(), QStringLiteral("recipes.json"));
    if (!file)
        return;
    if (m_store.isKeptIn(*file)) {
        tellRecipesNotWritten(*file, bookItself());
        return;
    }
    // Written as read, beside the file, and put in its place only once whole. Never in place, in
    // a folder that takes no new file: a disk that fills up or a server that goes away halfway
    // would leave neither the earlier file nor this one.
    QSaveFile out(*file);
    if (!out.open(QIODevice::WriteOnly)) {
        tellRecipesNotWritten(*file, out.errorString());
        return;
    }
    RecipeFile::Writer writer(out);
    if (const Outcome<void> read = m_store.listAllBytes([&writer](const RecipeBytes &recipe) { writer.add(recipe); });
        !read) {
        m_reporter.tell(tr("The recipes could not be read: %1"), read.failure());
        return;
    }
    if (!writer.finish() || !commitWhole(out))
        tellRecipesNotWritten(*file, out.errorString());
}

void RecipeExchange::tellRecipesNotWritten(const QString &file, const QString &reason)
{
    m_desktop.message(tr("The recipes could not be written to %1: %2").arg(file, reason));
}

void RecipeExchange::importRecipes()
{
    if (!m_reporter.ready(m_store))
        return;
    const std::optional<QString> file = m_desktop.openFileName(recipeFileFilter());
    if (!file)
        return;
    // A pipe would keep the window waiting for a writer, and a device may never end.
    if (const QFileInfo chosen(*file); chosen.exists() && !chosen.isFile()) {
        m_desktop.message(tr("The file could not be read: %1")
                              .arg(tr("it is not a file of its own but a folder, a device or a pipe.")));
        return;
    }
    QFile in(*file);
    if (!in.open(QIODevice::ReadOnly)) {
        m_desktop.message(tr("The file could not be read: %1").arg(in.errorString()));
        return;
    }
    const RecipeFile::Reading reading = RecipeFile::read(in.readAll());
    if (!reading.ok()) {
        m_desktop.message(tr("Nothing was imported. %1").arg(reading.error));
        return;
    }
    const Outcome<RecipeStore::ImportCount> count = m_store.importRecipes(reading.recipes);
    if (!count) {
        m_reporter.tellOfAll(tr("Nothing was imported: %1"), count.failure());
        return;
    }
    emit recipesAdded();
    m_desktop.message(tr("%1 recipes imported, %2 already present").arg(count->imported).arg(count->present));
}

void RecipeExchange::exportRecipeBook()
{
    if (!m_reporter.ready(m_store))
        return;
    const std::optional<QString> file = m_desktop.saveFileName(tr("PDF (*.pdf)"), QStringLiteral("recipe-book.pdf"));
    if (!file)
        return;
    if (m_store.isKeptIn(*file)) {
        tellBookNotWritten(*file, bookItself());
        return;
    }
    const std::optional<QList<Recipe>> recipes = readAllRecipes();
    if (!recipes)
        return;
    // Written beside the file and put in its place only once whole, so that a full disk leaves an
    // earlier book there as it was.
    QSaveFile out(*file);
    if (!out.open(QIODevice::WriteOnly)) {
        tellBookNotWritten(*file, out.errorString());
        return;
    }
    QPdfWriter pdf(&out);
    // The paper a print dialog would offer.
    QPrinter paper;
    paper.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageLayout(paper.pageLayout());
    // Unless committed, the written file goes with `out`.
    if (!printRecipeBook(pdf, *recipes)) {
        tellBookNotWritten(
            *file, out.error() == QFileDevice::NoError ? tr("its pages could not be painted") : out.errorString());
        return;
    }
    if (!commitWhole(out))
        tellBookNotWritten(*file, out.errorString());
}

void RecipeExchange::tellBookNotWritten(const QString &file, const QString &reason)
{
    m_desktop.message(tr("The recipe book could not be written to %1: %2").arg(file, reason));
}

void RecipeExchange::copyLocalRecipesToSharedBook()
{
    const std::unique_ptr<RecipeStore> local = m_localBook ? m_localBook() : nullptr;
    if (!local) {
        m_desktop.message(tr("This computer has no recipe book to copy."));
        return;
    }
    QList<Recipe> recipes;
    // Not the window's book: its damage has no backups here to offer, so it is told as it is.
    if (const Outcome<void> read = local->listAll([&recipes](const Recipe &recipe) { recipes << recipe; }); !read) {
        m_desktop.message(tr("This computer's recipes could not be read: %1").arg(read.failure().reason));
        return;
    }
    const Outcome<RecipeStore::ImportCount> copied = m_store.importRecipes(recipes);
    if (!copied) {
        m_reporter.tellOfAll(tr("Nothing was copied: %1"), copied.failure());
        return;
    }
    m_desktop.message(
        tr("%1 recipes copied to the shared book; %2 were there already.").arg(copied->imported).arg(copied->present));
    emit recipesAdded();
}
