#pragma once

#include "recipe_windows/recipewindow.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

// The dialog in which the user types or changes one recipe. It holds the values in its controls
// and whether the user confirmed them; its caller stores them.
class editWindow : public RecipeWindow
{
    Q_OBJECT
public:
    explicit editWindow(QWidget *parent = nullptr);

    QPushButton *OkButton() const { return m_OkButton; }
    QPushButton *CancelButton() const { return m_CancelButton; }
    QLabel *StaticText1() const { return m_StaticText1; }
    QComboBox *CategoryPopup() const { return m_CategoryPopup; }
    QLabel *Label1() const { return m_Label1; }
    QLabel *Label2() const { return m_Label2; }
    QLabel *Label3() const { return m_Label3; }
    QLabel *Label4() const { return m_Label4; }

    QString Category() const;
    // Selects the first category of that name; any other text leaves the selection as it is.
    void setCategory(const QString &category);

private:
    void Layout();
    void CreateControls();
    void OkButton_Action();
    void CancelButton_Action();

    QPushButton *m_OkButton = nullptr;
    QPushButton *m_CancelButton = nullptr;
    QLabel *m_StaticText1 = nullptr;
    QComboBox *m_CategoryPopup = nullptr;
    QLabel *m_Label1 = nullptr;
    QLabel *m_Label2 = nullptr;
    QLabel *m_Label3 = nullptr;
    QLabel *m_Label4 = nullptr;
};
