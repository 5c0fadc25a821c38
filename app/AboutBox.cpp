/*
 * Builds both the about dialog and the start-up splash from one class. The constructor stacks four
 * centred labels and adds an OK button only in About mode; Splash mode uses a frameless splash
 * window instead. ShowSplash creates a splash that deletes itself when it closes and closes on a
 * timer. A mouse press closes the splash early, while in About mode presses go to QDialog as
 * usual.
 */
#include "AboutBox.h"

#include "model/HelpTopics.h"
#include "views/HelpPages.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace korva {

namespace {

// Makes a centred, word-wrapped label with an object name, so each line can be found by name. The
// label has no parent until the layout adopts it.
QLabel *Line(const QString &text, const char *name)
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

TAboutBox::TAboutBox(TMode mode, QWidget *parent)
    : QDialog(parent,
              mode == TMode::Splash ? Qt::SplashScreen | Qt::FramelessWindowHint : Qt::Dialog)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Korvara"));
    SetHelpPage(this, help::page::About);

    // The product name is bold and twice the default point size, so a 9 pt default becomes 18 pt.
    ProductName = Line(QStringLiteral("Korvara"), "ProductName");
    QFont big = ProductName->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    ProductName->setFont(big);
    Version = Line(QStringLiteral("Version %1").arg(QStringLiteral(KORVA_VERSION)), "Version");
    Comments = Line(QStringLiteral("Time-space and platoon-progression diagrams for coordinating "
                                   "the traffic signals along arteries"),
                    "Comments");
    BuiltWith =
        Line(QStringLiteral("Built with Qt %1").arg(QString::fromLatin1(qVersion())), "BuiltWith");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    for (QLabel *label : {ProductName, Version, Comments, BuiltWith})
        layout->addWidget(label);
    // Only About mode gets the button, so OKButton stays null for the splash.
    if (mode == TMode::About) {
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
        OKButton = buttons->button(QDialogButtonBox::Ok);
        OKButton->setText(QStringLiteral("OK"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        layout->addWidget(buttons);
    }
    // The fixed width makes the long comment line wrap onto several lines instead of widening the
    // dialog.
    setFixedWidth(380);
}

TAboutBox *TAboutBox::ShowSplash(QWidget *parent)
{
    // The timer uses the splash as its context, so the timed close is dropped if a click has
    // already closed and deleted the splash.
    auto *splash = new TAboutBox(TMode::Splash, parent);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(SplashMilliseconds, splash, &QWidget::close);
    splash->show();
    return splash;
}

void TAboutBox::mousePressEvent(QMouseEvent *event)
{
    if (m_mode == TMode::Splash)
        close();
    else
        QDialog::mousePressEvent(event);
}

} // namespace korva
