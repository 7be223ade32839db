/*
 * Builds the fixed-size edit dialog: createControls places the labelled fields, the category combo
 * and the buttons, then the constructor selects the recipe's category and fills the fields. OK
 * does not close the dialog; it emits confirmed with recipe(), which lays the fields over the
 * stored recipe and takes the combo's item data as category. Cancel rejects.
 */
#include "recipe_windows/recipeeditdialog.h"

#include "platform/desktop/controls.h"
#include "platform/desktop/exacttextarea.h"
#include "recipe_windows/categorypopup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Controls::button;
using Controls::chainTabOrder;
using Controls::label;
using Controls::lineField;
using Controls::place;

RecipeEditDialog::RecipeEditDialog(const Recipe &recipe, QWidget *parent) : RecipeDialog(parent), m_recipe(recipe)
{
    setObjectName(QStringLiteral("editWindow"));
    setWindowTitle(tr("Mokkaroo - Edit recipe"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(600, 600);
    // The controls must exist before the category and fields are set on them.
    createControls();
    // An unknown category gives indexOf -1, which max turns into index 0.
    m_categoryCombo->setCurrentIndex(std::max(0, int(RecipeCategories.indexOf(recipe.category))));
    showFields(recipe);
    // What the user types first goes into the name, not past it onto OK.
    m_nameField->setFocus();
}

void RecipeEditDialog::createControls()
{
    m_okButton = button(this, "OkButton", {500, 552, 80, 28}, tr("OK"));
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] { emit confirmed(recipe()); });

    m_cancelButton = button(this, "CancelButton", {410, 552, 80, 28}, tr("Cancel"));
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    const QString category = tr("Category:");
    const QString name = tr("Name:");
    const QString serves = tr("Serves:");
    const QString ingredients = tr("Ingredients:");
    const QString directions = tr("Directions:");
    QLabel *categoryLabel = label(this, "StaticText1", {26, 21, 70, 20}, category);
    m_categoryCombo = place<QComboBox>(this, "CategoryPopup", {95, 19, 185, 28}, category);
    addCategories(m_categoryCombo);
    categoryLabel->setBuddy(m_categoryCombo);

    m_preparationField = place<ExactTextArea>(this, "preparationField", {26, 368, 554, 164}, directions);
    m_ingredientsField = place<ExactTextArea>(this, "IngredientsField", {26, 178, 554, 144}, ingredients);
    m_nameField = lineField(this, "NameField", {95, 69, 223, 28}, name);
    label(this, "Label1", {26, 71, 68, 20}, name, m_nameField);
    m_yieldField = lineField(this, "YieldField", {95, 111, 46, 28}, serves);
    label(this, "Label2", {26, 113, 56, 20}, serves, m_yieldField);
    label(this, "Label3", {26, 155, 100, 20}, ingredients, m_ingredientsField);
    label(this, "Label4", {26, 345, 131, 20}, directions, m_preparationField);

    // Tab runs from the category through the fields to OK and Cancel, whatever order the controls
    // were made in.
    chainTabOrder({m_categoryCombo, m_nameField, m_yieldField, m_ingredientsField, m_preparationField, m_okButton,
                   m_cancelButton});
}

Recipe RecipeEditDialog::recipe() const
{
    Recipe shown = fieldsOf(m_recipe);
    // The category comes from the selected item's data, not its shown text.
    shown.category = m_categoryCombo->currentData().toString();
    return shown;
}
