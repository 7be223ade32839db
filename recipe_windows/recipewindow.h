#pragma once

#include <QDialog>
#include <QString>

class ExactTextArea;
class QLineEdit;

// What both recipe windows offer their callers: the recipe's texts, held only in the windows'
// fields, and a modal showing that tells whether the user confirmed them.
class RecipeWindow : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Preparation READ Preparation WRITE setPreparation)
    Q_PROPERTY(QString Ingredients READ Ingredients WRITE setIngredients)
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(QString Yield READ Yield WRITE setYield)
public:
    ExactTextArea *preparationField() const { return m_preparationField; }
    ExactTextArea *IngredientsField() const { return m_IngredientsField; }
    QLineEdit *NameField() const { return m_NameField; }
    QLineEdit *YieldField() const { return m_YieldField; }

    // The fields' texts, stored and returned unchanged.
    QString Preparation() const;
    void setPreparation(const QString &text);
    QString Ingredients() const;
    void setIngredients(const QString &text);
    QString Name() const;
    void setName(const QString &text);
    QString Yield() const;
    void setYield(const QString &text);

    // Shows the window modally until the user leaves it; true only when the user confirmed.
    bool EditExpense();

protected:
    explicit RecipeWindow(QWidget *parent);

    // Each window creates its fields in its own place and order.
    ExactTextArea *m_preparationField = nullptr;
    ExactTextArea *m_IngredientsField = nullptr;
    QLineEdit *m_NameField = nullptr;
    QLineEdit *m_YieldField = nullptr;
    bool mAccepted = false;
};
