#include "main_window/recipebookdialog.h"

#include "platform/desktop/desktop.h"
#include "store/bookchoice.h"
#include "store/postgresrecipestore.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int DefaultPort = 5432;

template<class Control>
Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace

RecipeBookDialog::RecipeBookDialog(const QString &book, Desktop &desktop, QWidget *parent)
    : QDialog(parent), m_desktop(desktop)
{
    setObjectName(QStringLiteral("recipeBookWindow"));
    setWindowTitle(tr("Recipe Book"));
    createControls();
    showBook(book);
    enableServerFields();
}

void RecipeBookDialog::createControls()
{
    m_thisComputerButton = named(new QRadioButton(tr("This computer"), this), "ThisComputer");
    m_sharedServerButton = named(new QRadioButton(tr("Shared server"), this), "SharedServer");
    connect(m_sharedServerButton, &QRadioButton::toggled, this, &RecipeBookDialog::enableServerFields);
    m_hostField = named(new QLineEdit(this), "HostField");
    m_portField = named(new QSpinBox(this), "PortField");
    m_portField->setRange(1, 65535);
    m_databaseField = named(new QLineEdit(this), "DatabaseField");
    m_userField = named(new QLineEdit(this), "UserField");
    m_testButton = named(new QPushButton(tr("Test Connection"), this), "TestConnectionButton");
    m_testButton->setAutoDefault(false);
    connect(m_testButton, &QPushButton::clicked, this, &RecipeBookDialog::testConnection);

    auto *server = new QFormLayout;
    server->addRow(tr("Host:"), m_hostField);
    server->addRow(tr("Port:"), m_portField);
    server->addRow(tr("Database:"), m_databaseField);
    server->addRow(tr("User:"), m_userField);
    server->addRow(QString(), m_testButton);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    named(buttons->button(QDialogButtonBox::Ok), "OkButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_thisComputerButton);
    layout->addWidget(m_sharedServerButton);
    layout->addLayout(server);
    layout->addWidget(buttons);
}

void RecipeBookDialog::showBook(const QString &book)
{
    const bool shared = BookChoice::isServer(book);
    m_thisComputerButton->setChecked(!shared);
    m_sharedServerButton->setChecked(shared);
    const QUrl uri(shared ? book : QString());
    m_hostField->setText(uri.host());
    m_portField->setValue(uri.port(DefaultPort));
    m_databaseField->setText(uri.path().mid(1));
    m_userField->setText(uri.userName());
}

void RecipeBookDialog::enableServerFields()
{
    for (QWidget *field : {static_cast<QWidget *>(m_hostField), static_cast<QWidget *>(m_portField),
                           static_cast<QWidget *>(m_databaseField), static_cast<QWidget *>(m_userField),
                           static_cast<QWidget *>(m_testButton)})
        field->setEnabled(m_sharedServerButton->isChecked());
}

QString RecipeBookDialog::serverUri() const
{
    QUrl uri;
    uri.setScheme(QStringLiteral("postgresql"));
    uri.setHost(m_hostField->text().trimmed());
    uri.setPort(m_portField->value());
    uri.setPath(QLatin1Char('/') + m_databaseField->text().trimmed());
    uri.setUserName(m_userField->text().trimmed());
    return uri.toString(QUrl::FullyEncoded);
}

QString RecipeBookDialog::book() const
{
    return m_sharedServerButton->isChecked() ? serverUri() : QString();
}

QString RecipeBookDialog::passwordPrompt()
{
    return tr("Password for the shared recipe book:");
}

void RecipeBookDialog::testConnection()
{
    PostgresRecipeStore::BookTest test = PostgresRecipeStore::testBook(serverUri());
    if (test.passwordNeeded) {
        if (const std::optional<QString> password = m_desktop.password(passwordPrompt()))
            test = PostgresRecipeStore::testBook(serverUri(), *password);
    }
    m_desktop.message(test.reached ? tr("The shared book can be reached.") : tr("Could not connect: ") + test.reason);
}
