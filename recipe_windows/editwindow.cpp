/*
 * Builds a fixed 600 by 600 dialog for editing a recipe: a category chooser, name and serving
 * fields, text areas for ingredients and directions, and OK and Cancel buttons. Layout() sets up
 * the window itself before CreateControls() places every control at fixed coordinates. The tab
 * order runs from the category to Cancel. OK sets mAccepted before accepting, while Cancel only
 * rejects and leaves mAccepted as it was.
 */
#include "recipe_windows/editwindow.h"

#include "platform/controls.h"
#include "recipe_windows/exacttextarea.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Controls::button;
using Controls::chainTabOrder;
using Controls::label;
using Controls::lineField;
using Controls::place;

editWindow::editWindow(QWidget *parent) : RecipeWindow(parent)
{
    Layout();
    CreateControls();
}

void editWindow::Layout()
{
    setObjectName(QStringLiteral("editWindow"));
    setWindowTitle(QStringLiteral("Mokkaroo - Edit recipe"));
    // CustomizeWindowHint drops the default title-bar buttons, leaving only the title and the
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(600, 600);
}

void editWindow::CreateControls()
{
    m_OkButton = button(this, "OkButton", {500, 552, 80, 28}, QStringLiteral("OK"));
    // As the default button, OK is pressed by Enter in the dialog's line fields.
    m_OkButton->setDefault(true);
    connect(m_OkButton, &QPushButton::clicked, this, &editWindow::OkButton_Action);

    m_CancelButton = button(this, "CancelButton", {410, 552, 80, 28}, QStringLiteral("Cancel"));
    connect(m_CancelButton, &QPushButton::clicked, this, &editWindow::CancelButton_Action);

    m_StaticText1 = label(this, "StaticText1", {26, 21, 70, 20}, QStringLiteral("Category:"));
    m_CategoryPopup = place<QComboBox>(this, "CategoryPopup", {95, 19, 185, 28}, QStringLiteral("Category:"));
    m_CategoryPopup->addItems({QStringLiteral("Non-Alcoholic"), QStringLiteral("Alcoholic")});
    m_CategoryPopup->setCurrentIndex(0);
    m_StaticText1->setBuddy(m_CategoryPopup);

    const QString name = QStringLiteral("Name:");
    const QString serves = QStringLiteral("Serves:");
    const QString ingredients = QStringLiteral("Ingredients:");
    const QString directions = QStringLiteral("Directions:");
    // The fields are created before the labels that name them, so each label call can be handed
    // its field.
    m_preparationField = place<ExactTextArea>(this, "preparationField", {26, 368, 554, 164}, directions);
    m_IngredientsField = place<ExactTextArea>(this, "IngredientsField", {26, 178, 554, 144}, ingredients);
    m_NameField = lineField(this, "NameField", {95, 69, 223, 28}, name);
    m_Label1 = label(this, "Label1", {26, 71, 68, 20}, name, m_NameField);
    m_YieldField = lineField(this, "YieldField", {95, 111, 46, 28}, serves);
    m_Label2 = label(this, "Label2", {26, 113, 56, 20}, serves, m_YieldField);
    m_Label3 = label(this, "Label3", {26, 155, 100, 20}, ingredients, m_IngredientsField);
    m_Label4 = label(this, "Label4", {26, 345, 131, 20}, directions, m_preparationField);

    chainTabOrder({m_CategoryPopup, m_NameField, m_YieldField, m_IngredientsField, m_preparationField, m_OkButton,
                   m_CancelButton});
}

QString editWindow::Category() const
{
    return m_CategoryPopup->currentText();
}

void editWindow::setCategory(const QString &category)
{
    // Only an exact, case-sensitive match of the shown text selects a row; an unknown category
    // leaves the current choice as it is.
    const int row = m_CategoryPopup->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0)
        m_CategoryPopup->setCurrentIndex(row);
}

void editWindow::OkButton_Action()
{
    // Set before accept() so that it is already true when the dialog's result is acted on.
    mAccepted = true;
    accept();
}

void editWindow::CancelButton_Action()
{
    reject();
}
