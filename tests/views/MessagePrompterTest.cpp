/*
 * Drives the message prompter and the choice dialog through real modal windows. Each test queues a
 * step on a zero-delay timer and then starts the blocking call; the step finds the active modal
 * widget, reads its title, text, icon or buttons, and clicks or rejects it so that the call
 * returns. The checks cover the icon chosen for each message kind, how line breaks are normalised,
 * which buttons appear, Help showing its topic and asking again, the window title, and the answers
 * that OK, No, Escape and Cancel give. A recording help viewer registers itself for its own
 * lifetime so that Help has somewhere to go.
 */
#include "views/MessagePrompter.h"

#include "views/ChoiceDialog.h"
#include "views/HelpPages.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Runs a step on the modal window that the next call opens.
void OnNextModal(std::function<void(QWidget *)> step)
{
    // A zero-delay timer fires only once an event loop runs, and that loop is the modal one the
    // next call starts. This is why the step must be queued before that call.
    QTimer::singleShot(0, [step] {
        QWidget *modal = QApplication::activeModalWidget();
        // If no modal window is open, the rest of the step is skipped.
        ASSERT_NE(modal, nullptr);
        step(modal);
    });
}

QStringList ButtonTexts(const QMessageBox &box)
{
    QStringList texts;
    for (QAbstractButton *button : box.buttons())
        texts << button->text();
    // Sorting makes the comparison independent of the order in which the box lays out its buttons.
    texts.sort();
    return texts;
}

TEST(MessagePrompterTest, AsksWithTheTextKindAndButtons)
{
    TMessagePrompter prompter(nullptr);
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    OnNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        icon = box->icon();
        buttons = ButtonTexts(*box);
        // Clicking No closes the box and makes ask return No.
        box->button(QMessageBox::No)->click();
    });

    const TAnswer answer = prompter.ask(TMessageKind::Confirmation, "Save changes to diagram file?",
                                        BtnYes | BtnNo | BtnCancel | BtnHelp);

    EXPECT_EQ(answer, TAnswer::No);
    EXPECT_EQ(text, "Save changes to diagram file?");
    // A confirmation gets the question icon.
    EXPECT_EQ(icon, QMessageBox::Question);
    // Help is offered only where the help pages are installed.
    EXPECT_EQ(buttons, QStringList({"&No", "&Yes", "Cancel"}));
}

// Records the pages asked for, in place of the help window.
class TRecordingHelpViewer : public THelpViewer
{
public:
    // Registering in the constructor and clearing in the destructor ties the viewer to this
    // object's scope, so the registration ends with the test.
    TRecordingHelpViewer() { SetHelpViewer(this); }
    ~TRecordingHelpViewer() override { SetHelpViewer(nullptr); }

    // Reporting the viewer as available is what lets the box offer its Help button in the test
    // below.
    bool available() const override { return true; }
    // Topics are recorded as number text, so that topics and pages share one list.
    void showTopic(int topic) override { Shown << QString::number(topic); }
    void showPage(const QString &page) override { Shown << page; }

    QStringList Shown;
};

// Help shows the message's topic and brings the question back; the box
// names the topic for F1 too.
TEST(MessagePrompterTest, HelpShowsTheTopicAndAsksAgain)
{
    TRecordingHelpViewer viewer;
    TMessagePrompter prompter(nullptr);
    int boxTopic = 0;
    OnNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(ButtonTexts(*box), QStringList({"Cancel", "Help", "OK"}));
        // The topic is read here, while the first box is still open.
        boxTopic = HelpTargetOf(box).Topic;
        // The click on Help leads to the question being asked again in a new modal window, so the
        // step for that window has to be queued before the click.
        OnNextModal([](QWidget *again) {
            qobject_cast<QMessageBox *>(again)->button(QMessageBox::Ok)->click();
        });
        // Help is matched by its text rather than looked up as a standard button.
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QStringLiteral("Help"))
                button->click();
        }
    });

    const TAnswer answer = prompter.ask(TMessageKind::Error, "Cannot find the UTDF file",
                                        BtnOk | BtnCancel | BtnHelp, 147);

    // The answer comes from the second box, and topic 147 was shown exactly once.
    EXPECT_EQ(answer, TAnswer::Ok);
    EXPECT_EQ(viewer.Shown, QStringList({"147"}));
    EXPECT_EQ(boxTopic, 147);
}

TEST(MessagePrompterTest, BoxesCarryTheProgramsTitle)
{
    // Each call queues its own step, so the lambda can be reused for several prompters.
    auto titleOf = [](TMessagePrompter &prompter) {
        QString shown;
        OnNextModal([&shown](QWidget *modal) {
            shown = modal->windowTitle();
            qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Ok)->click();
        });
        prompter.ask(TMessageKind::Information, "Done.", BtnOk);
        return shown;
    };
    // Without a caption argument the program's own title is used.
    TMessagePrompter korvaWin(nullptr);
    // The second constructor argument replaces that title for every box this prompter shows.
    TMessagePrompter korvaCopy(nullptr, QStringLiteral("Copy Dgm"));
    EXPECT_EQ(titleOf(korvaWin), "Korvara");
    EXPECT_EQ(titleOf(korvaCopy), "Copy Dgm");

    // A question with a caption of its own shows that instead.
    QString shown;
    OnNextModal([&shown](QWidget *modal) {
        shown = modal->windowTitle();
        qobject_cast<QMessageBox *>(modal)->button(QMessageBox::No)->click();
    });
    // askTitled takes a caption for this one question, ahead of the usual arguments.
    EXPECT_EQ(korvaWin.askTitled("Update System Time", TMessageKind::Confirmation, "Adjust?",
                                 BtnYes | BtnNo),
              TAnswer::No);
    EXPECT_EQ(shown, "Update System Time");
}

TEST(MessagePrompterTest, ErrorsShowTheirLinesAndAnswerOk)
{
    TMessagePrompter prompter(nullptr);
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    OnNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });

    // The text uses a bare carriage return, which the box is expected to turn into a newline while
    // keeping the tab.
    const TAnswer answer =
        prompter.ask(TMessageKind::Error, "File not found:\r\t\"/tmp/Gone.Dgm\"", BtnOk | BtnHelp);

    EXPECT_EQ(answer, TAnswer::Ok);
    EXPECT_EQ(text, "File not found:\n\t\"/tmp/Gone.Dgm\"");
    // Errors get the critical icon.
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(MessagePrompterTest, EscapeAnswersCancel)
{
    TMessagePrompter prompter(nullptr);
    // Rejecting the box, as Escape does, makes ask answer Cancel.
    OnNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    EXPECT_EQ(prompter.ask(TMessageKind::Information, "Skipping backup file.", BtnOk | BtnCancel),
              TAnswer::Cancel);
}

TEST(MessagePrompterTest, LineBreaksOfEveryKind)
{
    // Both CR LF and a bare CR become a single newline, a bare LF stays, and tabs pass through
    // unchanged.
    EXPECT_EQ(MessageBoxText("a\r\nb\rc\nd\te"), "a\nb\nc\nd\te");
    EXPECT_EQ(MessageBoxIcon(TMessageKind::Warning), QMessageBox::Warning);
    EXPECT_EQ(MessageBoxIcon(TMessageKind::Information), QMessageBox::Information);
}

// The choice used by the dialog tests has two options, with the first as the default.
TChoice CycleChoice()
{
    TChoice choice;
    choice.Title = "Select cycle length";
    choice.Text = "Which cycle length would you like to use?";
    choice.GroupCaption = "Use Cycle Length of";
    choice.Options = {"110 sec (existing diagram)", "120 sec (merged or pasted diagram)"};
    choice.DefaultIndex = 0;
    return choice;
}

TEST(ChoiceDialogTest, ShowsTheOptionsWithTheDefaultChecked)
{
    // The dialog is built but never shown, and its child widgets are inspected directly.
    TChoiceDlg dialog(CycleChoice());
    EXPECT_EQ(dialog.windowTitle(), "Select cycle length");
    const auto labels = dialog.findChildren<QLabel *>();
    // Only the question text is a label, because the options are radio buttons.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "Which cycle length would you like to use?");
    const auto *group = dialog.findChild<QGroupBox *>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Use Cycle Length of");
    const auto options = dialog.findChildren<QRadioButton *>();
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0]->text(), "110 sec (existing diagram)");
    EXPECT_EQ(options[1]->text(), "120 sec (merged or pasted diagram)");
    EXPECT_TRUE(options[0]->isChecked());
    // chosenIndex reflects the default option before any click.
    EXPECT_EQ(dialog.chosenIndex(), 0);
}

TEST(ChoiceDialogTest, ThePrompterAnswersTheCheckedOption)
{
    TMessagePrompter prompter(nullptr);
    OnNextModal([](QWidget *modal) {
        // Checking the second option before OK makes choose return its index, 1.
        modal->findChildren<QRadioButton *>().at(1)->click();
        for (QPushButton *button : modal->findChildren<QPushButton *>())
            if (button->text() == "OK")
                button->click();
    });
    EXPECT_EQ(prompter.choose(CycleChoice()), 1);
}

TEST(ChoiceDialogTest, CancelAnswersMinusOne)
{
    TMessagePrompter prompter(nullptr);
    OnNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    // Rejecting the dialog gives -1 rather than the default index.
    EXPECT_EQ(prompter.choose(CycleChoice()), -1);
}

} // namespace
} // namespace korva::test
