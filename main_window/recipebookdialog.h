#pragma once

#include <QDialog>

class Desktop;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Where the recipe book is: this computer's file, or a shared server given by its host, port,
// database and user, and whether the connection to it must be encrypted, with the certificate
// authority that vouches for the server. The password is never asked for here: it comes from
// ~/.pgpass, PGPASSWORD or the question at start-up.
class RecipeBookDialog : public QDialog
{
    Q_OBJECT
public:
    // book: as BookChoice keeps it; empty for this computer.
    RecipeBookDialog(const QString &book, Desktop &desktop, QWidget *parent = nullptr);

    // The chosen book as a connection URI, or empty for this computer.
    QString book() const;
    // Tries the shared server as the fields give it and says what works or what failed.
    void testConnection();
    // What the user is asked when the shared server wants a password, here and at start-up.
    static QString passwordPrompt();

private:
    // The standard file dialog, for the certificate authority's file.
    void browseCertificateAuthority();
    void createControls();
    void showBook(const QString &book);
    void enableServerFields();
    QString serverUri() const;

    Desktop &m_desktop;
    QRadioButton *m_thisComputerButton = nullptr;
    QRadioButton *m_sharedServerButton = nullptr;
    QLineEdit *m_hostField = nullptr;
    QSpinBox *m_portField = nullptr;
    QLineEdit *m_databaseField = nullptr;
    QLineEdit *m_userField = nullptr;
    QCheckBox *m_encryptedBox = nullptr;
    QLineEdit *m_authorityField = nullptr;
    QPushButton *m_browseButton = nullptr;
    QPushButton *m_testButton = nullptr;
};
