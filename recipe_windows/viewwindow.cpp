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

#include <limits>

using Controls::button;
using Controls::label;
using Controls::place;

namespace {

QLineEdit *readOnlyLine(QWidget *parent, const char *name, const QRect &geometry, const QString &accessibleName)
{
    auto *field = place<QLineEdit>(parent, name, geometry, accessibleName);
    field->setReadOnly(true);
    field->setMaxLength(std::numeric_limits<int>::max());
    return field;
}

ExactTextArea *readOnlyArea(QWidget *parent, const char *name, const QRect &geometry, const QString &accessibleName)
{
    auto *area = place<ExactTextArea>(parent, name, geometry, accessibleName);
    area->setReadOnly(true);
    return area;
}

} // namespace

viewWindow::viewWindow(Desktop &desktop, QWidget *parent) : QDialog(parent), m_desktop(desktop)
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
    setFixedSize(600, 600);
}

void viewWindow::CreateControls()
{
    m_OkButton = button(this, "OkButton", {20, 552, 80, 28}, QStringLiteral("Close"));
    m_OkButton->setDefault(true);
    connect(m_OkButton, &QPushButton::clicked, this, &viewWindow::OkButton_Action);

    m_preparationField = readOnlyArea(this, "preparationField", {20, 345, 560, 186}, QStringLiteral("Directions:"));
    m_IngredientsField = readOnlyArea(this, "IngredientsField", {20, 139, 560, 170}, QStringLiteral("Ingredients:"));
    m_NameField = readOnlyLine(this, "NameField", {20, 34, 560, 28}, QStringLiteral("Recipe Name:"));

    m_Label1 = label(this, "Label1", {20, 14, 133, 20}, QStringLiteral("Recipe Name:"));
    m_Label1->setBuddy(m_NameField);
    m_Label2 = label(this, "Label2", {20, 118, 100, 20}, QStringLiteral("Ingredients:"));
    m_Label2->setBuddy(m_IngredientsField);
    m_Label3 = label(this, "Label3", {20, 321, 262, 20}, QStringLiteral("Directions:"));
    m_Label3->setBuddy(m_preparationField);

    m_YieldField = readOnlyLine(this, "YieldField", {79, 74, 53, 28}, QStringLiteral("Serves:"));
    m_Label4 = label(this, "Label4", {20, 76, 66, 20}, QStringLiteral("Serves:"));
    m_Label4->setBuddy(m_YieldField);

    m_PushButton1 = button(this, "PushButton1", {460, 552, 120, 28}, QStringLiteral("Save As Text"));
    connect(m_PushButton1, &QPushButton::clicked, this, &viewWindow::PushButton1_Action);

    m_recipeField = place<ExactTextArea>(this, "recipeField", {193, 79, 166, 27}, QStringLiteral("Recipe text"));
    m_recipeField->setVisible(false);

    m_PushButton3 = button(this, "PushButton3", {371, 552, 80, 28}, QStringLiteral("Print"));
    connect(m_PushButton3, &QPushButton::clicked, this, &viewWindow::PushButton3_Action);

    QWidget::setTabOrder(m_OkButton, m_preparationField);
    QWidget::setTabOrder(m_preparationField, m_IngredientsField);
    QWidget::setTabOrder(m_IngredientsField, m_NameField);
    QWidget::setTabOrder(m_NameField, m_YieldField);
    QWidget::setTabOrder(m_YieldField, m_PushButton1);
    QWidget::setTabOrder(m_PushButton1, m_PushButton3);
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

QString viewWindow::Preparation() const
{
    return m_preparationField->text();
}

void viewWindow::setPreparation(const QString &text)
{
    m_preparationField->setText(text);
}

QString viewWindow::Ingredients() const
{
    return m_IngredientsField->text();
}

void viewWindow::setIngredients(const QString &text)
{
    m_IngredientsField->setText(text);
}

QString viewWindow::Name() const
{
    return m_NameField->text();
}

void viewWindow::setName(const QString &text)
{
    m_NameField->setText(text);
}

QString viewWindow::Yield() const
{
    return m_YieldField->text();
}

void viewWindow::setYield(const QString &text)
{
    m_YieldField->setText(text);
}

bool viewWindow::EditExpense()
{
    exec();
    return false;
}

void viewWindow::OkButton_Action()
{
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
    if (!file)
        return;
    if (!saveRecipeText(*file, m_recipeField->text()))
        m_desktop.message(QStringLiteral("Save failed"));
}

void viewWindow::PushButton3_Action()
{
    assembleRecipeText();
    QPrinter printer;
    if (!m_desktop.pageSetup(printer) || !m_desktop.printDialog(printer))
        return;
    printRecipeText(printer, m_recipeField->text());
}

bool viewWindow::_FileMail_Action()
{
    return true;
}
