/*
 * Answers a program's desktop requests from queued answers set by a test, and records each request
 * so the test can check what was asked. Each request appends its text or filter to its own list,
 * then takes the first queued answer; an empty queue gives the refusing answer, such as false,
 * nothing, or the safe choice. The keyring is a map that works only while keyringAvailable is set,
 * and keepScreenAwake hands out holds that count themselves in a shared counter.
 */
#include "support/fakedesktop.h"

#include <QPrinter>

void FakeDesktop::message(const QString &text)
{
    messages << text;
}

bool FakeDesktop::question(const QString &text)
{
    questions << text;
    // With no answer queued, a question is answered no.
    return !questionAnswers.isEmpty() && questionAnswers.takeFirst();
}

void FakeDesktop::beep()
{
    ++beeps;
}

std::optional<QString> FakeDesktop::saveFileName(const QString &filter, const QString &suggested)
{
    saveFilters << filter;
    saveSuggestions << suggested;
    // An empty answer, queued or not, is returned as nothing, as if the user cancelled.
    const QString answer = saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    if (answer.isEmpty())
        return std::nullopt;
    return answer;
}

std::optional<QString> FakeDesktop::openFileName(const QString &filter)
{
    openFilters << filter;
    const QString answer = openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    if (answer.isEmpty())
        return std::nullopt;
    return answer;
}

bool FakeDesktop::pageSetup(QPrinter &)
{
    ++pageSetups;
    return pageSetupAnswer;
}

bool FakeDesktop::printDialog(QPrinter &printer)
{
    ++printDialogs;
    // On acceptance the printer is sent to the PDF file in printPdf, so a print can be checked
    // without a device.
    if (printDialogAnswer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printPdf);
    }
    return printDialogAnswer;
}

int FakeDesktop::choose(const QString &text, const QStringList &answers, int safeAnswer)
{
    choices << text << answers;
    safeAnswers << safeAnswer;
    // The choice text and its answers go into one flat list, and with no queued choice the safe
    // answer is returned.
    return chooseAnswers.isEmpty() ? safeAnswer : chooseAnswers.takeFirst();
}

std::optional<QString> FakeDesktop::password(const QString &prompt)
{
    passwordPrompts << prompt;
    if (passwordAnswers.isEmpty())
        return std::nullopt;
    return passwordAnswers.takeFirst();
}

std::optional<QString> FakeDesktop::keyringPassword(const QString &key)
{
    if (!keyringAvailable || !keyring.contains(key))
        return std::nullopt;
    return keyring.value(key);
}

bool FakeDesktop::keepInKeyring(const QString &key, const QString &password)
{
    // The return value reports whether the password was kept.
    if (keyringAvailable)
        keyring.insert(key, password);
    return keyringAvailable;
}

namespace {

// Raises the shared count for as long as it lives; holding the counter by shared_ptr keeps it
// valid even if a hold outlives the desktop.
class CountedHold : public ScreenAwake
{
public:
    explicit CountedHold(std::shared_ptr<int> holds) : m_holds(std::move(holds)) { ++*m_holds; }
    ~CountedHold() override { --*m_holds; }

private:
    std::shared_ptr<int> m_holds;
};

} // namespace

std::unique_ptr<ScreenAwake> FakeDesktop::keepScreenAwake(const QString &reason)
{
    screenAwakeReasons << reason;
    // Every hold shares screenAwakeHolds, so a test reads how many holds are still alive.
    return std::make_unique<CountedHold>(screenAwakeHolds);
}
