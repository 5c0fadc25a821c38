/*
 * Shows the network as a tree of arteries with their intersections beside a list of one
 * intersection's links, and turns the user's actions into edits of the network or into signals for
 * the owner. NotifyStructureChanged builds the tree, storing raw artery and intersection pointers
 * in item data roles; selection() reads them back, and every action starts from it. Structural
 * edits go through model functions with m_context.Recorder, then the tree is rebuilt and
 * structureChanged is emitted, because the stored pointers only hold for the structure they were
 * built from. Dropping one intersection node on another links them, and the links list is filled
 * only by the Find Links actions, so it is cleared on every rebuild.
 */
#include "OutLnDlg.h"

#include "model/ArteryLists.h"
#include "model/Text1252.h"

#include <QAction>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korva {

namespace {

// Roles start at Qt::UserRole; the first two hold pointers as quintptr, KindRole the link kind and
// PartRole a TConnectorPart as an int.
enum TRole { ArteryRole = Qt::UserRole, IntersectionRole, KindRole, PartRole };

// A role that was never set gives an invalid QVariant whose value is 0, so this returns null for
// it.
template<class T> T *PointerOf(const QModelIndex &index, int role)
{
    return reinterpret_cast<T *>(index.data(role).value<quintptr>());
}

QString Shown(const std::string &cp1252)
{
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

// The pen of each link kind: "Everything", "All Timings", "Offsets Only".
QPen LinkPen(int kind)
{
    // The kind is clamped to 0–2 and picks both colour and width: Everything gets width 3, All
    // Timings 2 and Offsets Only 1; a kind of 5 is drawn as Offsets Only.
    static const QColor colors[] = {QColor(128, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0)};
    const int k = std::clamp(kind, 0, 2);
    return QPen(colors[k], 3 - k);
}

// A links-list entry: the connector of its kind on the left, the
// intersection's name at 14 pixels and " of " with the artery at half width.
class TLinkDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The base delegate is never called, so the highlight and what follows are the only things
        // painted.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const QRect r = option.rect;
        const int x = r.left() + 6;
        const auto part = static_cast<TConnectorPart>(index.data(PartRole).toInt());
        painter->save();
        painter->setPen(LinkPen(index.data(KindRole).toInt()));
        // A First part starts its vertical line at the middle and a Last part ends it there, while
        // other parts run the full height, so consecutive entries join into one bracket; the tick
        // runs from 6 to 12 pixels in.
        const int top = part == TConnectorPart::First ? r.center().y() : r.top();
        const int bottom = part == TConnectorPart::Last ? r.center().y() : r.bottom();
        painter->drawLine(x, top, x, bottom);
        painter->drawLine(x, r.center().y(), r.left() + 12, r.center().y());
        painter->restore();
        // An entry without an intersection pointer shows only its connector.
        const IntersectionLink *x2 = PointerOf<IntersectionLink>(index, IntersectionRole);
        if (!x2)
            return;
        // An intersection with no artery shows just " of " after its name.
        const QString artery = x2->artery() ? Shown(x2->artery()->ArterialParms.DiagramName) : "";
        // The intersection's name fills from 14 pixels in to the middle and the artery text from
        // the middle to the right edge.
        const int half = r.left() + r.width() / 2;
        const Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeft;
        painter->drawText(QRect(r.left() + 14, r.top(), half - r.left() - 14, r.height()), align,
                          Shown(x2->IntersectName));
        painter->drawText(QRect(half, r.top(), r.right() - half, r.height()), align,
                          " of " + artery);
    }
};

// A tree whose intersection nodes are dropped onto one another to link them.
class TOutlineTree : public QTreeWidget
{
public:
    // Drag and drop within the tree is enabled only to catch drops; dropEvent decides what a drop
    // does.
    TOutlineTree(TDiagramOutlineDlg &owner)
        : m_owner(owner)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
    }

protected:
    void dropEvent(QDropEvent *event) override
    {
        // The ignore action stops Qt from moving the dragged item, while accepting ends the drag;
        // the link itself is made by the owner.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        QTreeWidgetItem *target = itemAt(event->position().toPoint());
        // The dragged node is taken as the tree's current item.
        QTreeWidgetItem *dragged = currentItem();
        if (!target || !dragged)
            return;
        auto *from = reinterpret_cast<IntersectionLink *>(
            dragged->data(0, IntersectionRole).value<quintptr>());
        auto *to = reinterpret_cast<IntersectionLink *>(
            target->data(0, IntersectionRole).value<quintptr>());
        // Artery nodes hold no intersection pointer, so drops from or onto them do nothing.
        if (from && to)
            m_owner.dropLink(*from, *to);
    }

private:
    TDiagramOutlineDlg &m_owner;
};

// Nodes are editable so the user can rename them in place, which reaches itemRenamed via
// itemChanged; artery nodes get a null intersection pointer, intersection nodes both pointers.
QTreeWidgetItem *NewNode(const std::string &name, const TDiagramArterial *artery,
                         const IntersectionLink *intersection)
{
    auto *item = new QTreeWidgetItem(QStringList {Shown(name)});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, ArteryRole, QVariant::fromValue(reinterpret_cast<quintptr>(artery)));
    item->setData(0, IntersectionRole,
                  QVariant::fromValue(reinterpret_cast<quintptr>(intersection)));
    return item;
}

} // namespace

TDiagramOutlineDlg::TDiagramOutlineDlg(TOutlineContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setWindowTitle(OutlineCaption);
    setObjectName("DiagramOutlineDlg");
    m_tree = new TOutlineTree(*this);
    m_tree->setObjectName("Tree");
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_links = new QListWidget;
    m_links->setObjectName("LinksList");
    m_links->setItemDelegate(new TLinkDelegate(m_links));
    m_links->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Used by AddIntersectionAfter; the value is limited to 0 up to request.Below, and cancelling
    // gives nullopt.
    m_askDistance = [this](const TDistanceRequest &request) -> std::optional<double> {
        bool ok = false;
        const double value = QInputDialog::getDouble(
            this, QString::fromStdString(request.Title), QString::fromStdString(request.Prompt),
            request.Value, 0.0, request.Below, request.Decimals, &ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    };

    auto *toolBar = new QToolBar;
    // The actions must exist before the toolbar loop, since action() finds them among this
    // widget's children by object name.
    buildActions();
    // Copy, Paste, View Diagram and the link-entry actions other than Break Link are not on the
    // toolbar, only in the context menus.
    for (const char *name :
         {"AddAction", "EditAction", "DeleteAction", "DuplicateAction", "ExpandAction",
          "CollapseAction", "FindLinkAction", "BreakLinkAction", "HelpAction"})
        toolBar->addAction(action(name));

    auto *linksColumn = new QVBoxLayout;
    linksColumn->addWidget(new QLabel("  Intersection Links:"));
    linksColumn->addWidget(m_links);
    // The legend uses the same LinkPen as the delegate, so the border width and colour match the
    // connectors; the legends array must have at least LinkKindCount entries.
    for (int kind = 0; kind < LinkKindCount; ++kind) {
        static const char *const legends[] = {"= Everything", "= All Timings", "= Offsets Only"};
        auto *legend = new QLabel(legends[kind]);
        legend->setObjectName(QString("Legend%1").arg(kind));
        const QColor color = LinkPen(kind).color();
        legend->setStyleSheet(QString("border-left: %1px solid %2; padding-left: 6px")
                                  .arg(LinkPen(kind).width())
                                  .arg(color.name()));
        linksColumn->addWidget(legend);
    }
    auto *columns = new QHBoxLayout;
    columns->addWidget(m_tree, 3);
    columns->addLayout(linksColumn, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addLayout(columns);

    // Only an intersection node emits intersectionSelected; choosing an artery node just refreshes
    // the actions.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        const TOutlineSelection s = selection();
        if (s.Intersection)
            emit intersectionSelected(s.Artery, s.Intersection);
        updateActions();
    });
    // itemChanged also fires when the code sets texts, which is why itemRenamed checks m_filling.
    connect(m_tree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item) { itemRenamed(item); });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this] { updateActions(); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this] { updateActions(); });
    connect(m_links, &QListWidget::currentRowChanged, this, [this] { updateActions(); });
    // The first fill of the tree, which also sets the actions' initial state.
    NotifyStructureChanged();
}

// The action is parented to this widget and named so that action() can find it later by name.
QAction *TDiagramOutlineDlg::makeAction(const char *name, const char *caption,
                                        void (TDiagramOutlineDlg::*slot)())
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

// Returns null for a name not made in buildActions; callers use the result without checking, so
// names must match.
QAction *TDiagramOutlineDlg::action(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void TDiagramOutlineDlg::buildActions()
{
    using D = TDiagramOutlineDlg;
    // With ActionsContextMenu these become the tree's right-click menu in this order.
    m_tree->addActions(
        {makeAction("EditAction", "&Edit", &D::EditActionExecute),
         makeAction("AddAction", "&Add", &D::AddActionExecute),
         makeAction("DeleteAction", "&Delete", &D::DeleteActionExecute),
         makeAction("DuplicateAction", "D&uplicate", &D::DuplicateActionExecute),
         makeAction("ExpandAction", "E&xpand All", &D::ExpandActionExecute),
         makeAction("CollapseAction", "C&ollapse All", &D::CollapseActionExecute),
         makeAction("CopyAction", "&Copy", &D::CopyActionExecute),
         makeAction("PasteAction", "&Paste", &D::PasteActionExecute),
         makeAction("ViewDiagramAction", "&View Diagram", &D::ViewDiagramActionExecute),
         makeAction("FindLinkAction", "&Find Links", &D::FindLinkActionExecute)});
    m_links->addActions(
        {makeAction("BreakLinkAction", "&Break Link", &D::BreakLinkActionExecute),
         makeAction("FindLinksToLinkAction", "&Find Links", &D::FindLinksToLinkActionExecute),
         makeAction("EditLinkedIntersectionAction", "Edit &Intersection",
                    &D::EditLinkedIntersectionActionExecute),
         makeAction("EditLinkedDiagramAction", "Edit &Artery/Diagram",
                    &D::EditLinkedDiagramActionExecute),
         makeAction("ViewLinkedDiagramAction", "&View Diagram",
                    &D::ViewLinkedDiagramActionExecute)});
    // Help is added to neither context menu, so it is reached only from the toolbar.
    makeAction("HelpAction", "&Help", &D::HelpActionExecute);
}

// With no current item every field stays empty; Collapsed is true only for an artery node that is
// not expanded.
TOutlineSelection TDiagramOutlineDlg::selection() const
{
    TOutlineSelection s;
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return s;
    const QModelIndex index = m_tree->currentIndex();
    s.Artery = PointerOf<TDiagramArterial>(index, ArteryRole);
    s.Intersection = PointerOf<IntersectionLink>(index, IntersectionRole);
    s.Collapsed = !s.Intersection && !item->isExpanded();
    return s;
}

// Finds the node by 1-based numbers, so artery 2 with intersection 3 is topLevelItem(1)->child(2);
// this relies on the tree keeping the network's order. A number below 1 clears the current item.
void TDiagramOutlineDlg::select(const TDiagramArterial *artery,
                                const IntersectionLink *intersection)
{
    const int a = ArteryNumber(m_context.Network, artery);
    QTreeWidgetItem *node = a >= 1 ? m_tree->topLevelItem(a - 1) : nullptr;
    if (node && intersection) {
        const int i = IntersectionNumber(*artery, intersection);
        node = i >= 1 ? node->child(i - 1) : nullptr;
    }
    m_tree->setCurrentItem(node);
    updateActions();
}

void TDiagramOutlineDlg::NotifyStructureChanged()
{
    const TOutlineSelection kept = selection();
    // The numbers are taken before the tree is cleared, because the kept pointers come from items
    // about to be deleted.
    const int keptArtery = ArteryNumber(m_context.Network, kept.Artery);
    // The selected artery may have left the document: only its number is asked.
    const int keptIntersection = keptArtery >= 1 && kept.Intersection
        ? IntersectionNumber(*kept.Artery, kept.Intersection)
        : 0;
    // Expansion is kept by position: if 3 arteries were shown and 4 now exist, the first three
    // keep their state and the fourth starts expanded.
    std::vector<bool> expanded;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        expanded.push_back(m_tree->topLevelItem(i)->isExpanded());

    // Suppresses itemRenamed while items are created.
    m_filling = true;
    m_tree->clear();
    QList<QTreeWidgetItem *> nodes;
    for (const auto &artery : m_context.Network.arteries()) {
        QTreeWidgetItem *node = NewNode(artery->ArterialParms.DiagramName, artery.get(), nullptr);
        for (const auto &x : artery->intersections())
            node->addChild(NewNode(x->IntersectName, artery.get(), x.get()));
        nodes.push_back(node);
    }
    m_tree->addTopLevelItems(nodes);
    // Expansion is set only after the items are in the tree.
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
        nodes[i]->setExpanded(i < static_cast<int>(expanded.size()) ? expanded[i] : true);
    m_filling = false;
    // Entries hold intersection pointers from before the change, so the list is emptied.
    m_links->clear();

    // If the kept number is now beyond the artery count, for example after the last artery was
    // removed, nothing is selected.
    if (TDiagramArterial *artery = keptArtery >= 1 && keptArtery <= ArteryCount(m_context.Network)
            ? ArteryByNumber(m_context.Network, keptArtery)
            : nullptr)
        select(artery,
               keptIntersection ? IntersectionByNumber(*artery, keptIntersection) : nullptr);
    updateActions();
}

// Renames one node without a rebuild; the child index is the intersection's number minus 1, and an
// artery or child that cannot be found leaves the tree unchanged.
void TDiagramOutlineDlg::RefreshNode(const TDiagramArterial &artery,
                                     const IntersectionLink *intersection)
{
    const int a = ArteryNumber(m_context.Network, &artery);
    QTreeWidgetItem *node = a >= 1 ? m_tree->topLevelItem(a - 1) : nullptr;
    if (node && intersection)
        node = node->child(IntersectionNumber(artery, intersection) - 1);
    if (!node)
        return;
    // The flag keeps this setText from being taken as a rename by the user.
    m_filling = true;
    node->setText(
        0, Shown(intersection ? intersection->IntersectName : artery.ArterialParms.DiagramName));
    m_filling = false;
}

// Tips and enabled states come from the current selection; Add, Paste, Expand, Collapse and Help
// are never disabled here, while the link-entry actions need a current entry in the links list.
void TDiagramOutlineDlg::updateActions()
{
    const TOutlineSelection s = selection();
    const auto hint = [this](const char *name, const std::string &text) {
        action(name)->setStatusTip(QString::fromStdString(text));
        action(name)->setToolTip(QString::fromStdString(text));
    };
    hint("EditAction", EditHint(s));
    hint("AddAction", AddHint(s));
    hint("DeleteAction", DeleteHint(s));
    action("EditAction")->setEnabled(s.Artery != nullptr);
    action("DeleteAction")->setEnabled(DeleteEnabled(s));
    action("DuplicateAction")->setEnabled(s.Artery != nullptr);
    action("CopyAction")->setEnabled(s.Artery != nullptr);
    action("ViewDiagramAction")->setEnabled(s.Artery != nullptr);
    action("FindLinkAction")->setEnabled(FindLinksEnabled(s));
    const bool entry = selectedLink() != nullptr;
    for (const char *name :
         {"BreakLinkAction", "FindLinksToLinkAction", "EditLinkedIntersectionAction",
          "EditLinkedDiagramAction", "ViewLinkedDiagramAction"})
        action(name)->setEnabled(entry);
}

// A null intersection just empties the list; otherwise each entry keeps the linked intersection's
// pointer, the link kind and the connector part for the delegate.
void TDiagramOutlineDlg::fillLinks(const IntersectionLink *intersection)
{
    m_links->clear();
    if (!intersection)
        return;
    for (const TOutlineLink &link : OutlineLinks(m_context.Network, *intersection)) {
        auto *item = new QListWidgetItem(Shown(link.Intersection->IntersectName), m_links);
        item->setData(IntersectionRole,
                      QVariant::fromValue(reinterpret_cast<quintptr>(link.Intersection)));
        item->setData(KindRole, link.Kind);
        item->setData(PartRole, static_cast<int>(link.Part));
    }
    updateActions();
}

// When kind is given, it receives the entry's link kind; with no current entry it is left
// untouched.
IntersectionLink *TDiagramOutlineDlg::selectedLink(int *kind) const
{
    const QListWidgetItem *item = m_links->currentItem();
    if (!item)
        return nullptr;
    if (kind)
        *kind = item->data(KindRole).toInt();
    return reinterpret_cast<IntersectionLink *>(item->data(IntersectionRole).value<quintptr>());
}

// Items without an artery pointer are ignored; the text is converted to code page 1252, and
// RefreshNode then rewrites the node from the model, so a rejected name is shown as it was.
void TDiagramOutlineDlg::itemRenamed(QTreeWidgetItem *item)
{
    if (m_filling)
        return;
    auto *artery =
        reinterpret_cast<TDiagramArterial *>(item->data(0, ArteryRole).value<quintptr>());
    auto *x =
        reinterpret_cast<IntersectionLink *>(item->data(0, IntersectionRole).value<quintptr>());
    if (!artery)
        return;
    const std::string name = Utf8ToCp1252(item->text(0).toStdString());
    const bool renamed = x ? RenameIntersection(m_context.Network, *x, name, m_context.Recorder)
                           : RenameArtery(m_context.Network, *artery, name, m_context.Recorder);
    RefreshNode(*artery, x);
    if (renamed)
        emit arteryChanged(artery);
}

// Returns false and changes nothing on screen when LinkByDrag refuses; on success the list shows
// the dragged intersection's links.
bool TDiagramOutlineDlg::dropLink(IntersectionLink &dragged, IntersectionLink &target)
{
    if (!LinkByDrag(m_context.Network, m_context.Prefs, m_context.Prompter(), dragged, target,
                    m_context.Recorder))
        return false;
    fillLinks(&dragged);
    emit structureChanged();
    return true;
}

void TDiagramOutlineDlg::EditActionExecute()
{
    const TOutlineSelection s = selection();
    if (s.Artery)
        emit editRequested(s.Artery, s.Intersection);
}

// AddsArtery decides between a new artery and a new intersection after the selected one; a null
// result, such as a cancelled distance prompt, returns before any rebuild.
void TDiagramOutlineDlg::AddActionExecute()
{
    const TOutlineSelection s = selection();
    TNetwork &network = m_context.Network;
    const TDiagramArterial *artery = nullptr;
    const IntersectionLink *added = nullptr;
    if (AddsArtery(s)) {
        artery = &AddArtery(network, m_context.Prefs, m_context.Prompter(), false,
                            ApproximateTextWidthInches, m_context.Recorder);
    } else {
        artery = s.Artery;
        added = AddIntersectionAfter(network, *s.Artery, s.Intersection, m_context.Prefs,
                                     m_askDistance, m_context.Recorder);
        if (!added)
            return;
    }
    // The tree is rebuilt first because the new node does not exist in it until then.
    NotifyStructureChanged();
    select(artery, added);
    emit structureChanged();
}

// Intersections are deleted by their number within the artery and arteries by their number in the
// network.
void TDiagramOutlineDlg::DeleteActionExecute()
{
    const TOutlineSelection s = selection();
    if (!DeleteEnabled(s))
        return;
    TNetwork &network = m_context.Network;
    const bool deleted = s.Intersection
        ? DeleteIntersection(network, *s.Artery, IntersectionNumber(*s.Artery, s.Intersection),
                             m_context.Prefs, m_context.Prompter(), ApproximateTextWidthInches,
                             m_context.Recorder)
        : DeleteArtery(network, ArteryNumber(network, s.Artery), m_context.Recorder);
    if (!deleted) {
        // The only artery goes with the document.
        if (!s.Intersection && ArteryCount(network) == 1)
            emit closeDocumentRequested();
        return;
    }
    // Clearing the current item first keeps NotifyStructureChanged from trying to restore a
    // selection of what was just deleted.
    m_tree->setCurrentItem(nullptr);
    NotifyStructureChanged();
    emit structureChanged();
}

void TDiagramOutlineDlg::DuplicateActionExecute()
{
    // The copy is selected after the rebuild; a null result leaves the tree as it was.
    TDiagramArterial *copy = DuplicateArtery(m_context.Network, selection().Artery, m_context.Prefs,
                                             m_context.Prompter(), m_context.Recorder);
    if (!copy)
        return;
    NotifyStructureChanged();
    select(copy, nullptr);
    emit structureChanged();
}

void TDiagramOutlineDlg::ExpandActionExecute()
{
    m_tree->expandAll();
}

void TDiagramOutlineDlg::CollapseActionExecute()
{
    m_tree->collapseAll();
}

// Copy and paste are left to the owner, which gets the selection, either part of which may be
// null.
void TDiagramOutlineDlg::CopyActionExecute()
{
    const TOutlineSelection s = selection();
    emit copyRequested(s.Artery, s.Intersection);
}

void TDiagramOutlineDlg::PasteActionExecute()
{
    const TOutlineSelection s = selection();
    emit pasteRequested(s.Artery, s.Intersection);
}

void TDiagramOutlineDlg::ViewDiagramActionExecute()
{
    if (TDiagramArterial *artery = selection().Artery)
        emit viewDiagramRequested(artery);
}

// On an artery node or with nothing selected, the intersection is null and the list is emptied.
void TDiagramOutlineDlg::FindLinkActionExecute()
{
    fillLinks(selection().Intersection);
}

// On success the list is filled again for the tree's current intersection, not for the entry whose
// link was broken.
void TDiagramOutlineDlg::BreakLinkActionExecute()
{
    int kind = 0;
    IntersectionLink *entry = selectedLink(&kind);
    if (!entry
        || !BreakOutlineLink(m_context.Network, *entry, kind, m_context.Prompter(),
                             m_context.Recorder))
        return;
    fillLinks(selection().Intersection);
    emit structureChanged();
}

// Moves the tree selection to the linked intersection and lists that intersection's own links.
void TDiagramOutlineDlg::FindLinksToLinkActionExecute()
{
    if (IntersectionLink *entry = selectedLink()) {
        select(entry->artery(), entry);
        fillLinks(entry);
    }
}

void TDiagramOutlineDlg::EditLinkedIntersectionActionExecute()
{
    if (IntersectionLink *entry = selectedLink())
        emit editRequested(entry->artery(), entry);
}

// Passing a null intersection asks for the artery's diagram instead of the intersection.
void TDiagramOutlineDlg::EditLinkedDiagramActionExecute()
{
    if (IntersectionLink *entry = selectedLink())
        emit editRequested(entry->artery(), nullptr);
}

void TDiagramOutlineDlg::ViewLinkedDiagramActionExecute()
{
    if (IntersectionLink *entry = selectedLink())
        emit viewDiagramRequested(entry->artery());
}

// closing is emitted before the base class handles the close.
void TDiagramOutlineDlg::closeEvent(QCloseEvent *event)
{
    emit closing();
    QWidget::closeEvent(event);
}

void TDiagramOutlineDlg::HelpActionExecute()
{
    emit helpRequested();
}

} // namespace korva
