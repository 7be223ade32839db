#pragma once

#include "platform/desktop/desktop.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

// A Desktop that records what the program said and answers dialogs from a script.
class FakeDesktop : public Desktop
{
public:
    void message(const QString &text) override;
    bool question(const QString &text) override;
    void beep() override;
    std::optional<QString> saveFileName(const QString &filter, const QString &suggested) override;
    std::optional<QString> openFileName(const QString &filter) override;
    bool pageSetup(QPrinter &printer) override;
    bool printDialog(QPrinter &printer) override;
    int choose(const QString &text, const QStringList &answers, int safeAnswer) override;
    std::optional<QString> password(const QString &prompt) override;
    std::optional<QString> keyringPassword(const QString &key) override;
    bool keepInKeyring(const QString &key, const QString &password) override;
    std::unique_ptr<ScreenAwake> keepScreenAwake(const QString &reason) override;

    QStringList messages;
    // Questions asked, answered from the front of questionAnswers; with no answer left, No.
    QStringList questions;
    QList<bool> questionAnswers;
    int beeps = 0;

    // Save dialog: answered from the front of the list; an empty answer or an empty list cancels.
    QStringList saveAnswers;
    QStringList saveFilters;
    QStringList saveSuggestions;
    // Open dialog: the same, from its own list.
    QStringList openAnswers;
    QStringList openFilters;

    // Print dialogs: false cancels. A confirmed print dialog sends the job to printPdf.
    bool pageSetupAnswer = true;
    bool printDialogAnswer = true;
    QString printPdf;
    int pageSetups = 0;
    int printDialogs = 0;

    // Choices: each asked text with its answers after it, and its safe answer, answered from the
    // front of chooseAnswers; an empty list closes the question (the safe answer, else -1).
    QStringList choices;
    QList<int> safeAnswers;
    QList<int> chooseAnswers;

    // Password prompts: answered from the front of passwordAnswers; an empty list cancels.
    QStringList passwordPrompts;
    QStringList passwordAnswers;

    // The keyring: passwords by key; without one, nothing is found and nothing kept.
    QMap<QString, QString> keyring;
    bool keyringAvailable = true;

    // The holds on the screen that are alive now, and the reason each hold ever asked gave.
    std::shared_ptr<int> screenAwakeHolds = std::make_shared<int>(0);
    QStringList screenAwakeReasons;
};
