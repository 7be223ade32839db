/*
 * A fixed 600 x 600 modal dialog shows one recipe in read-only fields and can save or print it as
 * plain text. The constructor sets the window up first, then builds its controls at fixed pixel
 * rectangles, then registers the "FileMail" action. Save and Print each first rebuild a hidden
 * text area from the shown fields, then read their output back from it. That hidden area is the
 * only state the two share. Close only hides the window, so the same dialog can be shown again.
 */
#include "recipe_windows/viewwindow.h"

#include "platform/controls.h"
#include "platform/desktop.h"
#include "recipe_windows/exacttextarea.h"
#include "recipe_windows/filetypes1.h"
#include "recipe_windows/recipetext.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

using Controls::button;
using Controls::chainTabOrder;
using Controls::label;
using Controls::lineField;
using Controls::place;

viewWindow::viewWindow(Desktop &desktop, QWidget *parent) : RecipeWindow(parent), m_desktop(desktop)
{
    Layout();
    CreateControls();
    AddMenuHandlers();
}

void viewWindow::Layout()
{
    setObjectName(QStringLiteral("viewWindow"));
    setWindowTitle(QStringLiteral("Mokkaroo - View Recipe"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    // The rectangles in CreateControls assume this size: the bottom buttons at y 552, 28 high, end
    // at 580, inside the 600.
    setFixedSize(600, 600);
}

void viewWindow::CreateControls()
{
    m_OkButton = button(this, "OkButton", {20, 552, 80, 28}, QStringLiteral("Close"));
    // As the default button, Close answers Return whenever the focused control does not take the
    // key itself.
    m_OkButton->setDefault(true);
    connect(m_OkButton, &QPushButton::clicked, this, &viewWindow::OkButton_Action);

    // Each caption goes both to its field and to the label tied to that field, so the two always
    // read the same.
    const QString name = QStringLiteral("Recipe Name:");
    const QString serves = QStringLiteral("Serves:");
    const QString ingredients = QStringLiteral("Ingredients:");
    const QString directions = QStringLiteral("Directions:");
    m_preparationField = place<ExactTextArea>(this, "preparationField", {20, 345, 560, 186}, directions);
    m_preparationField->setReadOnly(true);
    m_IngredientsField = place<ExactTextArea>(this, "IngredientsField", {20, 139, 560, 170}, ingredients);
    m_IngredientsField->setReadOnly(true);
    m_NameField = lineField(this, "NameField", {20, 34, 560, 28}, name);
    m_NameField->setReadOnly(true);
    m_Label1 = label(this, "Label1", {20, 14, 133, 20}, name, m_NameField);
    m_Label2 = label(this, "Label2", {20, 118, 100, 20}, ingredients, m_IngredientsField);
    m_Label3 = label(this, "Label3", {20, 321, 262, 20}, directions, m_preparationField);
    m_YieldField = lineField(this, "YieldField", {79, 74, 53, 28}, serves);
    m_YieldField->setReadOnly(true);
    m_Label4 = label(this, "Label4", {20, 76, 66, 20}, serves, m_YieldField);

    m_PushButton1 = button(this, "PushButton1", {460, 552, 120, 28}, QStringLiteral("Save As Text"));
    connect(m_PushButton1, &QPushButton::clicked, this, &viewWindow::PushButton1_Action);

    // Never shown: it only holds the assembled text that saving and printing read back.
    m_recipeField = place<ExactTextArea>(this, "recipeField", {193, 79, 166, 27}, QStringLiteral("Recipe text"));
    m_recipeField->setVisible(false);

    m_PushButton3 = button(this, "PushButton3", {371, 552, 80, 28}, QStringLiteral("Print"));
    connect(m_PushButton3, &QPushButton::clicked, this, &viewWindow::PushButton3_Action);

    // The hidden recipeField is left out of the chain, so Tab never lands on it.
    chainTabOrder({m_OkButton, m_preparationField, m_IngredientsField, m_NameField, m_YieldField, m_PushButton1,
                   m_PushButton3});
}

void viewWindow::AddMenuHandlers()
{
    // No menu offers the command; the action only makes the handler known by its name.
    auto *fileMail = new QAction(this);
    fileMail->setObjectName(QStringLiteral("FileMail"));
    connect(fileMail, &QAction::triggered, this, &viewWindow::_FileMail_Action);
    addAction(fileMail);
}

void viewWindow::showEvent(QShowEvent *event)
{
    // QDialog would centre itself over its parent; where the window opens is the window system's choice.
    QWidget::showEvent(event);
}

void viewWindow::OkButton_Action()
{
    // Hidden, not destroyed, so the dialog and its fields remain for a later showing.
    hide();
}

void viewWindow::assembleRecipeText()
{
    // Replaced, not added to: each save or print carries the recipe once.
    m_recipeField->setText(recipeText(Name(), Yield(), Ingredients(), Preparation()));
}

void viewWindow::PushButton1_Action()
{
    assembleRecipeText();
    const std::optional<QString> file =
        m_desktop.saveFileName(FileTypes1::Text().filter(), QStringLiteral("Untitled.txt"));
    // An empty result means the save dialog was cancelled: nothing is written and no message
    // appears.
    if (!file)
        return;
    if (!saveRecipeText(*file, m_recipeField->text()))
        m_desktop.message(QStringLiteral("Save failed"));
}

void viewWindow::PushButton3_Action()
{
    assembleRecipeText();
    QPrinter printer;
    // Short-circuit order: the print dialog opens only if page setup was accepted, and cancelling
    // either prints nothing.
    if (!m_desktop.pageSetup(printer) || !m_desktop.printDialog(printer))
        return;
    printRecipeText(printer, m_recipeField->text());
}

bool viewWindow::_FileMail_Action()
{
    // The triggered signal discards this value, so the action has no effect.
    return true;
}
