#pragma once

#include <QMainWindow>
#include <QPixmap>

class Desktop;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;
class RecipeListModel;

// The window the user works from: the recipes of one category, and the commands on them.
class mainwindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit mainwindow(Desktop &desktop, QWidget *parent = nullptr);
    ~mainwindow() override;

    QTreeView *coffeelistbox() const { return m_coffeelistbox; }
    QPushButton *Newbtn() const { return m_Newbtn; }
    QPushButton *Deletebtn() const { return m_Deletebtn; }
    QComboBox *CategoryPopup() const { return m_CategoryPopup; }
    QLabel *StaticText1() const { return m_StaticText1; }
    QPushButton *Viewbtn() const { return m_Viewbtn; }
    QLabel *Canvas1() const { return m_Canvas1; }
    QPushButton *Editbtn() const { return m_Editbtn; }
    QLabel *Label1() const { return m_Label1; }
    QPushButton *PushButton1() const { return m_PushButton1; }

    void repopulatecoffeelistbox();
    void NewExpense();
    void EditRecipe(qint64 id);
    void ViewRecipe(qint64 id);
    void DeleteRecipe(qint64 id);
    bool _HelpAbout_Action();

    static QString aboutText();
    // Loaded on first use and kept; a failed load is tried again next time.
    static QPixmap CafePNGFreeDownload();
    static QString CafePNGFreeDownloadFile();

private:
    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    void Event_Open();
    // The id of the selected row; 0 when no row is selected.
    qint64 selectedRecipeId() const;
    // False, after telling the user, when start-up could not connect to the database.
    bool databaseReady();
    // True, after telling the user with this prefix, when the last database operation failed.
    bool failed(const QString &prefix);
    void commitAndRefill(const QString &failurePrefix);

    void coffeelistbox_DoubleClick();
    void coffeelistbox_Change();
    void Newbtn_Action();
    void Deletebtn_Action();
    void CategoryPopup_Change();
    void Viewbtn_Action();
    void Editbtn_Action();
    void PushButton1_Action();

    Desktop &m_desktop;
    RecipeListModel *m_recipes = nullptr;
    QTreeView *m_coffeelistbox = nullptr;
    QPushButton *m_Newbtn = nullptr;
    QPushButton *m_Deletebtn = nullptr;
    QComboBox *m_CategoryPopup = nullptr;
    QLabel *m_StaticText1 = nullptr;
    QPushButton *m_Viewbtn = nullptr;
    QLabel *m_Canvas1 = nullptr;
    QPushButton *m_Editbtn = nullptr;
    QLabel *m_Label1 = nullptr;
    QPushButton *m_PushButton1 = nullptr;
};
