/*
 * Maps the widget that has the context to a help target, and installs an application-wide filter
 * that turns a plain F1 press into showing that target.
 */
#include "HelpKey.h"

#include "model/HelpTopics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <string_view>

namespace korva {

namespace {

struct TWindowPage
{
    const char *ClassName;
    std::string_view Page;
};

// Entries are checked in order with inherits, so the first class a widget derives from decides its
// page.
constexpr TWindowPage kWindowPages[] = {
    {"korva::TDiagramForm", help::page::DiagramWindow},
    {"korva::TOptionsDlg", help::page::Preferences},
    {"korva::THelpWindow", help::page::UsingHelp},
    {"korva::TKORVAMainMDI", help::page::MainWindow},
};

THelpTarget PageOfClass(const QWidget *widget)
{
    for (const TWindowPage &known : kWindowPages) {
        // A match gives a target holding that page's name; a widget of no listed class gives an
        // empty target.
        if (widget->inherits(known.ClassName))
            return {0, HelpPageName(known.Page)};
    }
    return {};
}

} // namespace

// The nearest level wins: the help window shows its own page even while it
// belongs to a dialog that names another.
THelpTarget HelpTargetForWidget(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        // At each level, a page the widget names itself beats a class match, and both beat
        // anything a parent offers.
        const THelpTarget named = HelpTargetOf(widget);
        if (!named.isEmpty())
            return named;
        const THelpTarget known = PageOfClass(widget);
        if (!known.isEmpty())
            return known;
    }
    return {};
}

QWidget *HelpContextWidget()
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

THelpKey::THelpKey(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

THelpKey::~THelpKey()
{
    qApp->removeEventFilter(this);
}

bool THelpKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only F1 with no modifiers counts. Returning true consumes the key, so the focused widget
        // never receives it.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            ShowHelpTarget(HelpTargetForWidget(HelpContextWidget()));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korva
