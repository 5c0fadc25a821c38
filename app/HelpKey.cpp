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

// Nearest first: a diagram window lies inside the main window.
constexpr TWindowPage kWindowPages[] = {
    {"korva::TDiagramForm", help::page::DiagramWindow},
    {"korva::TOptionsDlg", help::page::Preferences},
    {"korva::THelpWindow", help::page::UsingHelp},
    {"korva::TKORVAMainMDI", help::page::MainWindow},
};

THelpTarget PageOfClass(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        for (const TWindowPage &known : kWindowPages) {
            if (widget->inherits(known.ClassName))
                return {0, QString::fromLatin1(known.Page.data(), qsizetype(known.Page.size()))};
        }
    }
    return {};
}

} // namespace

THelpTarget HelpTargetForWidget(const QWidget *widget)
{
    const THelpTarget named = NearestHelpTarget(widget);
    return named.isEmpty() ? PageOfClass(widget) : named;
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
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            ShowHelpTarget(HelpTargetForWidget(HelpContextWidget()));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korva
