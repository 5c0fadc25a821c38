#pragma once

// Windows and dialogs remember where they were, by name, in the settings.

class QString;
class QWidget;

namespace korva {

class TSettingsStore;

void RestoreWindowPlacement(QWidget *window, const TSettingsStore &store, const QString &name);
void SaveWindowPlacement(const QWidget *window, TSettingsStore &store, const QString &name);

} // namespace korva
