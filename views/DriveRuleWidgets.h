#pragma once

// Re-labels a built user interface for the drive rule: every caption, tool
// tip, status tip, list and combo entry and menu item below a widget.

class QMenu;
class QWidget;

namespace korva {

// Does nothing for right-hand traffic.
void ApplyDriveRule(QWidget *root, int driveRule);
void ApplyDriveRule(QMenu *menu, int driveRule);

} // namespace korva
