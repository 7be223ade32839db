/*
 * Shows a recipe in read-only fields of a fixed-size modal dialog with Close, Save As Text and
 * Print. Saving and printing both turn the fields, laid over the stored recipe, into text with
 * recipeText, then ask m_desktop for a file or a printer. The optional isBookFile callback refuses
 * a destination that is the book's own file, and the user sees the same "Save failed" for that as
 * for a failed write.
 */
#include "recipe_windows/recipeviewdialog.h"

#include "platform/desktop/controls.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/exacttextarea.h"
#include "printing/recipeprinting.h"
#include "store/recipetext.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

using Controls::button;
using Controls::chainTabOrder;
using Controls::label;
using Controls::lineField;
using Controls::place;

RecipeViewDialog::RecipeViewDialog(const Recipe &recipe, Desktop &desktop, BookFile isBookFile, QWidget *parent)
    : RecipeDialog(parent), m_desktop(desktop), m_isBookFile(std::move(isBookFile)), m_recipe(recipe)
{
    setObjectName(QStringLiteral("viewWindow"));
    setWindowTitle(tr("Mokkaroo - View Recipe"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(600, 600);
    createControls();
    showFields(recipe);
}

void RecipeViewDialog::createControls()
{
    m_closeButton = button(this, "OkButton", {20, 552, 80, 28}, tr("Close"));
    m_closeButton->setDefault(true);
    // Close ends the dialog through reject; Escape is kept from doing the same in keyPressEvent.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    const QString name = tr("Recipe Name:");
    const QString serves = tr("Serves:");
    const QString ingredients = tr("Ingredients:");
    const QString directions = tr("Directions:");
    m_preparationField = place<ExactTextArea>(this, "preparationField", {20, 345, 560, 186}, directions);
    m_preparationField->setReadOnly(true);
    m_ingredientsField = place<ExactTextArea>(this, "IngredientsField", {20, 139, 560, 170}, ingredients);
    m_ingredientsField->setReadOnly(true);
    m_nameField = lineField(this, "NameField", {20, 34, 560, 28}, name);
    m_nameField->setReadOnly(true);
    label(this, "Label1", {20, 14, 133, 20}, name, m_nameField);
    label(this, "Label2", {20, 118, 100, 20}, ingredients, m_ingredientsField);
    label(this, "Label3", {20, 321, 262, 20}, directions, m_preparationField);
    m_yieldField = lineField(this, "YieldField", {79, 74, 53, 28}, serves);
    m_yieldField->setReadOnly(true);
    label(this, "Label4", {20, 76, 66, 20}, serves, m_yieldField);

    m_saveAsTextButton = button(this, "PushButton1", {460, 552, 120, 28}, tr("Save As Text"));
    connect(m_saveAsTextButton, &QPushButton::clicked, this, &RecipeViewDialog::saveAsText);

    m_printButton = button(this, "PushButton3", {371, 552, 80, 28}, tr("Print"));
    connect(m_printButton, &QPushButton::clicked, this, &RecipeViewDialog::print);

    // Tab starts at Close, the default button, then runs through the fields from directions up to
    // serves.
    chainTabOrder({m_closeButton, m_preparationField, m_ingredientsField, m_nameField, m_yieldField, m_saveAsTextButton,
                   m_printButton});
}

void RecipeViewDialog::showEvent(QShowEvent *event)
{
    // QDialog would centre itself over its parent; where the window opens is the window system's choice.
    QWidget::showEvent(event);
}

void RecipeViewDialog::keyPressEvent(QKeyEvent *event)
{
    // The window has no cancel button, so Escape leaves it open; Close and the close box end it.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    // Every other key, Return included, goes to QDialog, which presses the default Close button on
    // Return.
    RecipeDialog::keyPressEvent(event);
}

QString RecipeViewDialog::shownText() const
{
    // Reads the fields, so the text is what the dialog shows.
    return recipeText(fieldsOf(m_recipe));
}

void RecipeViewDialog::saveAsText()
{
    const QString text = shownText();
    const std::optional<QString> file = m_desktop.saveFileName(tr("Text (*.txt)"), QStringLiteral("Untitled.txt"));
    // No file means the user cancelled and nothing is said; the book-file test comes first, so a
    // book file is not written.
    if (file && (isBookFile(*file) || !saveRecipeText(*file, text)))
        m_desktop.message(tr("Save failed"));
}

void RecipeViewDialog::print()
{
    const QString text = shownText();
    QPrinter printer;
    // Page setup comes before the print dialog, and cancelling either one ends printing quietly.
    if (!m_desktop.pageSetup(printer) || !m_desktop.printDialog(printer))
        return;
    // The print dialog also prints to a file, which saves the recipe as Save As Text does.
    if (isBookFile(printer.outputFileName())) {
        m_desktop.message(tr("Save failed"));
        return;
    }
    printRecipeText(printer, text);
}

bool RecipeViewDialog::isBookFile(const QString &file) const
{
    // Without a callback no file counts as the book's.
    return m_isBookFile && m_isBookFile(file);
}
