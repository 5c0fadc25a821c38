#pragma once

// The arterial outline: a non-modal window listing the arteries with their
// intersections, where they are added, deleted, duplicated, renamed and
// linked, with the links of the selected intersection beside the tree.

#include "edit/OutlineOperations.h"
#include "edit/OutlineRules.h"

#include <QWidget>
#include <functional>

class QAction;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace korva {

// What the outline works on.
struct TOutlineContext
{
    TNetwork &Network;
    const TPreferences &Prefs;
    std::function<TPrompter &()> Prompter;
    TUndoRecorder *Recorder = nullptr;
};

class TDiagramOutlineDlg : public QWidget
{
    Q_OBJECT
public:
    explicit TDiagramOutlineDlg(TOutlineContext context, QWidget *parent = nullptr);

    // The tree again from the network (arteries or intersections came or went).
    void NotifyStructureChanged();
    // One artery's line, or one of its intersections' lines, from the model.
    void RefreshNode(const TDiagramArterial &artery, const IntersectionLink *intersection);

    TOutlineSelection selection() const;
    // Selects a node; null intersection for the artery's own node.
    void select(const TDiagramArterial *artery, const IntersectionLink *intersection);
    // The "Enter Distance" dialog (a number box unless replaced).
    void setDistanceAsker(TAskDistance asker) { m_askDistance = std::move(asker); }

    // Drops one intersection node onto another: links them after asking the kind.
    bool dropLink(IntersectionLink &dragged, IntersectionLink &target);

    QTreeWidget *tree() const { return m_tree; }
    QListWidget *linksList() const { return m_links; }
    QAction *action(const QString &name) const;

signals:
    // The document changed: arteries or intersections came or went, or one
    // artery's drawing changed.
    void structureChanged();
    void arteryChanged(korva::TDiagramArterial *artery);
    void editRequested(korva::TDiagramArterial *artery, korva::IntersectionLink *intersection);
    void viewDiagramRequested(korva::TDiagramArterial *artery);
    void intersectionSelected(korva::TDiagramArterial *artery,
                              korva::IntersectionLink *intersection);
    void copyRequested(korva::TDiagramArterial *artery, korva::IntersectionLink *intersection);
    void pasteRequested(korva::TDiagramArterial *artery, korva::IntersectionLink *intersection);
    void helpRequested();
    // The only artery was to be deleted: the document closes instead.
    void closeDocumentRequested();
    // The window is about to close (its placement is kept).
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    QAction *makeAction(const char *name, const char *caption, void (TDiagramOutlineDlg::*slot)());
    void updateActions();
    void fillLinks(const IntersectionLink *intersection);
    void itemRenamed(QTreeWidgetItem *item);
    IntersectionLink *selectedLink(int *kind = nullptr) const;

    void EditActionExecute();
    void AddActionExecute();
    void DeleteActionExecute();
    void DuplicateActionExecute();
    void ExpandActionExecute();
    void CollapseActionExecute();
    void CopyActionExecute();
    void PasteActionExecute();
    void ViewDiagramActionExecute();
    void FindLinkActionExecute();
    void BreakLinkActionExecute();
    void FindLinksToLinkActionExecute();
    void EditLinkedIntersectionActionExecute();
    void EditLinkedDiagramActionExecute();
    void ViewLinkedDiagramActionExecute();
    void HelpActionExecute();

    TOutlineContext m_context;
    TAskDistance m_askDistance;
    QTreeWidget *m_tree = nullptr;
    QListWidget *m_links = nullptr;
    bool m_filling = false;
};

inline constexpr const char *OutlineCaption = "Arterial Outline";
inline constexpr const char *OutlinePlacementName = "OutlineView";

} // namespace korva
