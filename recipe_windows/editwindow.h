#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The dialog in which the user types or changes one recipe. It holds the values in its controls
// and whether the user confirmed them; its caller stores them.
class editWindow : public QDialog
{
    Q_OBJECT
public:
    explicit editWindow(QWidget *parent = nullptr);

    QPushButton *OkButton() const { return m_OkButton; }
    QPushButton *CancelButton() const { return m_CancelButton; }
    QLabel *StaticText1() const { return m_StaticText1; }
    QComboBox *CategoryPopup() const { return m_CategoryPopup; }
    QPlainTextEdit *preparationField() const { return m_preparationField; }
    QPlainTextEdit *IngredientsField() const { return m_IngredientsField; }
    QLineEdit *NameField() const { return m_NameField; }
    QLabel *Label1() const { return m_Label1; }
    QLineEdit *YieldField() const { return m_YieldField; }
    QLabel *Label2() const { return m_Label2; }
    QLabel *Label3() const { return m_Label3; }
    QLabel *Label4() const { return m_Label4; }

    QString Category() const;
    // Selects the first category of that name; any other text leaves the selection as it is.
    void setCategory(const QString &category);
    QString Preparation() const;
    void setPreparation(const QString &preparation);
    QString Ingredients() const;
    void setIngredients(const QString &ingredients);
    QString Name() const;
    void setName(const QString &name);
    QString Yield() const;
    void setYield(const QString &yield);

    // Shows the dialog modally; true only when the user left it with OK.
    bool EditExpense();

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void OkButton_Action();
    void CancelButton_Action();

    bool mAccepted = false;
    QPushButton *m_OkButton = nullptr;
    QPushButton *m_CancelButton = nullptr;
    QLabel *m_StaticText1 = nullptr;
    QComboBox *m_CategoryPopup = nullptr;
    QPlainTextEdit *m_preparationField = nullptr;
    QPlainTextEdit *m_IngredientsField = nullptr;
    QLineEdit *m_NameField = nullptr;
    QLabel *m_Label1 = nullptr;
    QLineEdit *m_YieldField = nullptr;
    QLabel *m_Label2 = nullptr;
    QLabel *m_Label3 = nullptr;
    QLabel *m_Label4 = nullptr;
};
