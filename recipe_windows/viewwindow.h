#pragma once

#include "recipe_windows/recipewindow.h"

class Desktop;
class ExactTextArea;
class QLabel;
class QPushButton;

// Shows one recipe read-only, and saves or prints it as plain text. Nothing in it confirms
// anything, so EditExpense always answers false.
class viewWindow : public RecipeWindow
{
    Q_OBJECT
public:
    explicit viewWindow(Desktop &desktop, QWidget *parent = nullptr);

    QPushButton *OkButton() const { return m_OkButton; }
    QLabel *Label1() const { return m_Label1; }
    QLabel *Label2() const { return m_Label2; }
    QLabel *Label3() const { return m_Label3; }
    QLabel *Label4() const { return m_Label4; }
    QPushButton *PushButton1() const { return m_PushButton1; }
    ExactTextArea *recipeField() const { return m_recipeField; }
    QPushButton *PushButton3() const { return m_PushButton3; }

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
    QLabel *m_Label1 = nullptr;
    QLabel *m_Label2 = nullptr;
    QLabel *m_Label3 = nullptr;
    QLabel *m_Label4 = nullptr;
    QPushButton *m_PushButton1 = nullptr;
    ExactTextArea *m_recipeField = nullptr;
    QPushButton *m_PushButton3 = nullptr;
};
