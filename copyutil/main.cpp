// KorvaCopy: copies chosen intersection parameters from one diagram file
// into another.

#include "TransferDgmMainForm.h"
#include "settings/SettingsStore.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvara"));
    // These names are set before the settings store below is created.
    QApplication::setApplicationName(QStringLiteral("KorvaCopy"));
    QApplication::setApplicationDisplayName(QStringLiteral("Copy Dgm"));
    QApplication::setApplicationVersion(QStringLiteral("6.0"));

    const korva::TSettingsStore settings;
    korva::TTransferDgmForm window(settings);
    // finished is emitted on accept and on reject alike, so closing the dialog in any way ends the
    // event loop.
    QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit); // Cancel
    window.show();
    return app.exec();
}
