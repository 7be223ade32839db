/*
 * A dialog for choosing where the recipe book lives: on this computer, or on a shared PostgreSQL
 * server described by a connection URI. The constructor builds the controls, fills them from the
 * saved book with showBook, then enables the server fields to match. serverUri turns the fields
 * back into a URI, and book() returns that URI only while Shared server is checked. Test
 * Connection tries the same URI, asking for a password only when the server wants one.
 */
#include "main_window/recipebookdialog.h"

#include "platform/desktop/desktop.h"
#include "store/bookchoice.h"
#include "store/postgresrecipestore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// The usual PostgreSQL port, shown when the saved book names none.
constexpr int DefaultPort = 5432;
// TLS only, with the server's certificate and its host name checked: the libpq parameters that
// refuse any other server before a password is sent.
const QString EncryptedMode = QStringLiteral("verify-full");
// Query parameter names that showBook reads and serverUri writes, so the two must agree.
const QString ModeParameter = QStringLiteral("sslmode");
const QString AuthorityParameter = QStringLiteral("sslrootcert");

// Names the control and hands it back, so that one expression can create, name and store it.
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
    // setChecked emits toggled only on a change, so for a local book no signal arrives and this
    // call is what disables the server fields.
    enableServerFields();
}

void RecipeBookDialog::createControls()
{
    m_thisComputerButton = named(new QRadioButton(tr("This computer"), this), "ThisComputer");
    m_sharedServerButton = named(new QRadioButton(tr("Shared server"), this), "SharedServer");
    connect(m_sharedServerButton, &QRadioButton::toggled, this, &RecipeBookDialog::enableServerFields);
    m_hostField = named(new QLineEdit(this), "HostField");
    m_portField = named(new QSpinBox(this), "PortField");
    // A spin box's default range ends at 99, which would clamp 5432; this range covers every valid
    // port.
    m_portField->setRange(1, 65535);
    m_databaseField = named(new QLineEdit(this), "DatabaseField");
    m_userField = named(new QLineEdit(this), "UserField");
    m_encryptedBox = named(new QCheckBox(tr("Require an encrypted connection"), this), "EncryptedBox");
    connect(m_encryptedBox, &QCheckBox::toggled, this, &RecipeBookDialog::enableServerFields);
    m_authorityField = named(new QLineEdit(this), "CertificateAuthorityField");
    m_browseButton = named(new QPushButton(tr("Browse..."), this), "BrowseButton");
    // With autoDefault off, Return pressed in a field goes to OK rather than to a button that had
    // focus earlier.
    m_browseButton->setAutoDefault(false);
    connect(m_browseButton, &QPushButton::clicked, this, &RecipeBookDialog::browseCertificateAuthority);
    m_testButton = named(new QPushButton(tr("Test Connection"), this), "TestConnectionButton");
    m_testButton->setAutoDefault(false);
    connect(m_testButton, &QPushButton::clicked, this, &RecipeBookDialog::testConnection);

    auto *server = new QFormLayout;
    server->addRow(tr("Host:"), m_hostField);
    server->addRow(tr("Port:"), m_portField);
    server->addRow(tr("Database:"), m_databaseField);
    server->addRow(tr("User:"), m_userField);
    server->addRow(QString(), m_encryptedBox);
    auto *authority = new QHBoxLayout;
    authority->addWidget(m_authorityField);
    authority->addWidget(m_browseButton);
    auto *authorityLabel = new QLabel(tr("Certificate authority:"), this);
    authorityLabel->setBuddy(m_authorityField);
    server->addRow(authorityLabel, authority);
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
    // For a local book the URI is empty, so the fields start blank with the port at 5432.
    const QUrl uri(shared ? book : QString());
    m_hostField->setText(uri.host());
    m_portField->setValue(uri.port(DefaultPort));
    // The path carries the database after a leading slash: "/recipes" gives "recipes".
    m_databaseField->setText(uri.path().mid(1));
    m_userField->setText(uri.userName());
    const QUrlQuery parameters(uri);
    // A book that asks for TLS in a weaker mode is shown as requiring it, so that OK never lets
    // the connection fall back to the clear.
    m_encryptedBox->setChecked(
        QStringList{QStringLiteral("require"), QStringLiteral("verify-ca"), EncryptedMode}.contains(
            parameters.queryItemValue(ModeParameter)));
    // Decoded fully, so a file name that serverUri percent-encoded comes back with its "%", "&" or
    // "#".
    m_authorityField->setText(parameters.queryItemValue(AuthorityParameter, QUrl::FullyDecoded));
}

void RecipeBookDialog::enableServerFields()
{
    const bool shared = m_sharedServerButton->isChecked();
    // The casts give the braced list one element type, QWidget *.
    for (QWidget *field : {static_cast<QWidget *>(m_hostField), static_cast<QWidget *>(m_portField),
                           static_cast<QWidget *>(m_databaseField), static_cast<QWidget *>(m_userField),
                           static_cast<QWidget *>(m_encryptedBox), static_cast<QWidget *>(m_testButton)})
        field->setEnabled(shared);
    // The certificate authority matters only for an encrypted connection to a shared server.
    for (QWidget *field : {static_cast<QWidget *>(m_authorityField), static_cast<QWidget *>(m_browseButton)})
        field->setEnabled(shared && m_encryptedBox->isChecked());
}

QString RecipeBookDialog::serverUri() const
{
    QUrl uri;
    uri.setScheme(QStringLiteral("postgresql"));
    uri.setHost(m_hostField->text().trimmed());
    uri.setPort(m_portField->value());
    // setPath needs the leading slash that showBook strips.
    uri.setPath(QLatin1Char('/') + m_databaseField->text().trimmed());
    uri.setUserName(m_userField->text().trimmed());
    if (m_encryptedBox->isChecked()) {
        // With Kerberos credentials at hand, libpq would otherwise encrypt with GSSAPI instead, and
        // check no certificate.
        QByteArray parameters = ModeParameter.toLatin1() + '=' + EncryptedMode.toLatin1() + "&gssencmode=disable";
        // Without a file of its own, libpq takes ~/.postgresql/root.crt. Encoded whole, so that a
        // "%", "&" or "#" in the file's name stays part of it.
        if (const QString authority = m_authorityField->text().trimmed(); !authority.isEmpty())
            parameters += '&' + AuthorityParameter.toLatin1() + '='
                + QUrl::toPercentEncoding(BookChoice::absoluteFile(authority), "/");
        uri.setQuery(QString::fromLatin1(parameters), QUrl::StrictMode);
    }
    // Fully encoded, so the string can be parsed again by showBook and handed to libpq as it is.
    return uri.toString(QUrl::FullyEncoded);
}

QString RecipeBookDialog::book() const
{
    // An empty string stands for this computer, as in the constructor's book.
    return m_sharedServerButton->isChecked() ? serverUri() : QString();
}

void RecipeBookDialog::browseCertificateAuthority()
{
    // A cancelled file dialog leaves the field as it was.
    if (const std::optional<QString> file
        = m_desktop.openFileName(tr("Certificates (*.crt *.pem *.cer);;All files (*)")))
        m_authorityField->setText(*file);
}

QString RecipeBookDialog::passwordPrompt()
{
    return tr("Password for the shared recipe book:");
}

void RecipeBookDialog::testConnection()
{
    // The first attempt uses no password. The user is asked only when the server needs one, and if
    // they cancel, the first result is reported.
    PostgresRecipeStore::BookTest test = PostgresRecipeStore::testBook(serverUri());
    if (test.passwordNeeded) {
        if (const std::optional<QString> password = m_desktop.password(passwordPrompt()))
            test = PostgresRecipeStore::testBook(serverUri(), *password);
    }
    // On failure the reason from the test is added after "Could not connect: ".
    m_desktop.message(test.reached ? tr("The shared book can be reached.") : tr("Could not connect: ") + test.reason);
}
