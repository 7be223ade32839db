#pragma once

#include <QDialog>

class Desktop;
class ExactTextArea;
class QLabel;
class QLineEdit;
class QPushButton;

// Shows one recipe read-only, and saves or prints it as plain text.
class viewWindow : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Preparation READ Preparation WRITE setPreparation)
    Q_PROPERTY(QString Ingredients READ Ingredients WRITE setIngredients)
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(QString Yield READ Yield WRITE setYield)
public:
    explicit viewWindow(Desktop &desktop, QWidget *parent = nullptr);

    QPushButton *OkButton() const { return m_OkButton; }
    ExactTextArea *preparationField() const { return m_preparationField; }
    ExactTextArea *IngredientsField() const { return m_IngredientsField; }
    QLineEdit *NameField() const { return m_NameField; }
    QLabel *Label1() const { return m_Label1; }
    QLabel *Label2() const { return m_Label2; }
    QLabel *Label3() const { return m_Label3; }
    QLineEdit *YieldField() const { return m_YieldField; }
    QLabel *Label4() const { return m_Label4; }
    QPushButton *PushButton1() const { return m_PushButton1; }
    ExactTextArea *recipeField() const { return m_recipeField; }
    QPushButton *PushButton3() const { return m_PushButton3; }

    // The fields' texts, stored and returned unchanged.
    QString Preparation() const;
    void setPreparation(const QString &text);
    QString Ingredients() const;
    void setIngredients(const QString &text);
    QString Name() const;
    void setName(const QString &text);
    QString Yield() const;
    void setYield(const QString &text);

    // Shows the window modally until the user leaves it. Nothing here can be confirmed, so the
    // answer is always false.
    bool EditExpense();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    // Puts the text of the shown recipe into the buffer that saving and printing read.
    void assembleRecipeText();

    void OkButton_Action();
    void PushButton1_Action();
    void PushButton3_Action();
    // Registered for the "FileMail" command, which has nothing to do here.
    bool _FileMail_Action();

    Desktop &m_desktop;
    QPushButton *m_OkButton = nullptr;
    ExactTextArea *m_preparationField = nullptr;
    ExactTextArea *m_IngredientsField = nullptr;
    QLineEdit *m_NameField = nullptr;
    QLabel *m_Label1 = nullptr;
    QLabel *m_Label2 = nullptr;
    QLabel *m_Label3 = nullptr;
    QLineEdit *m_YieldField = nullptr;
    QLabel *m_Label4 = nullptr;
    QPushButton *m_PushButton1 = nullptr;
    ExactTextArea *m_recipeField = nullptr;
    QPushButton *m_PushButton3 = nullptr;
};
