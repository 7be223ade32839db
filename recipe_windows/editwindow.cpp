#include "recipe_windows/editwindow.h"

#include "platform/controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <limits>

using Controls::button;
using Controls::chainTabOrder;
using Controls::label;
using Controls::place;

namespace {

QLineEdit *textField(QWidget *parent, const char *name, const QRect &geometry, const QString &caption)
{
    auto *field = place<QLineEdit>(parent, name, geometry, caption);
    // A stored recipe may be longer than a line edit's usual limit; cutting it would lose text.
    field->setMaxLength(std::numeric_limits<int>::max());
    return field;
}

QPlainTextEdit *textArea(QWidget *parent, const char *name, const QRect &geometry, const QString &caption)
{
    auto *area = place<QPlainTextEdit>(parent, name, geometry, caption);
    area->setTabChangesFocus(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

// toPlainText would turn no-break spaces into plain ones, changing a recipe the user never
// touched; the raw text keeps them, and only its paragraph breaks become line feeds again.
QString plainText(const QPlainTextEdit *area)
{
    return area->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

} // namespace

editWindow::editWindow(QWidget *parent) : QDialog(parent)
{
    Layout();
    CreateControls();
}

void editWindow::Layout()
{
    setObjectName(QStringLiteral("editWindow"));
    setWindowTitle(QStringLiteral("Mokkaroo - Edit recipe"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(600, 600);
}

void editWindow::CreateControls()
{
    _CreateControls0();
}

void editWindow::_CreateControls0()
{
    m_OkButton = button(this, "OkButton", {500, 552, 80, 28}, QStringLiteral("OK"));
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
    m_preparationField = textArea(this, "preparationField", {26, 368, 554, 164}, directions);
    m_IngredientsField = textArea(this, "IngredientsField", {26, 178, 554, 144}, ingredients);
    m_NameField = textField(this, "NameField", {95, 69, 223, 28}, name);
    m_Label1 = label(this, "Label1", {26, 71, 68, 20}, name);
    m_Label1->setBuddy(m_NameField);
    m_YieldField = textField(this, "YieldField", {95, 111, 46, 28}, serves);
    m_Label2 = label(this, "Label2", {26, 113, 56, 20}, serves);
    m_Label2->setBuddy(m_YieldField);
    m_Label3 = label(this, "Label3", {26, 155, 100, 20}, ingredients);
    m_Label3->setBuddy(m_IngredientsField);
    m_Label4 = label(this, "Label4", {26, 345, 131, 20}, directions);
    m_Label4->setBuddy(m_preparationField);

    chainTabOrder({m_CategoryPopup, m_NameField, m_YieldField, m_IngredientsField, m_preparationField, m_OkButton,
                   m_CancelButton});
}

QString editWindow::Category() const
{
    return m_CategoryPopup->currentText();
}

void editWindow::setCategory(const QString &category)
{
    const int row = m_CategoryPopup->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0)
        m_CategoryPopup->setCurrentIndex(row);
}

QString editWindow::Preparation() const
{
    return plainText(m_preparationField);
}

void editWindow::setPreparation(const QString &preparation)
{
    m_preparationField->setPlainText(preparation);
}

QString editWindow::Ingredients() const
{
    return plainText(m_IngredientsField);
}

void editWindow::setIngredients(const QString &ingredients)
{
    m_IngredientsField->setPlainText(ingredients);
}

QString editWindow::Name() const
{
    return m_NameField->text();
}

void editWindow::setName(const QString &name)
{
    m_NameField->setText(name);
}

QString editWindow::Yield() const
{
    return m_YieldField->text();
}

void editWindow::setYield(const QString &yield)
{
    m_YieldField->setText(yield);
}

bool editWindow::EditExpense()
{
    exec();
    return mAccepted;
}

void editWindow::OkButton_Action()
{
    mAccepted = true;
    accept();
}

void editWindow::CancelButton_Action()
{
    reject();
}
