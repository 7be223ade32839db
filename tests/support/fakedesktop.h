#pragma once

#include "platform/desktop.h"

#include <QStringList>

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
};
