#pragma once

// A test of the intersection editor on the undo test document: the editor
// opened on one of its intersections, its controls found by name, and a
// settings file of its own.

#include "app/EditIntn.h"
#include "edit/UndoTestDocument.h"
#include "settings/SettingsStore.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace korva::test {

// Control is what find() looks for unless told otherwise.
template<class Control> class TEditIntnDialogTest : public ::testing::Test
{
protected:
    TEditIntersectionDlg &open(int artery, int intersection)
    {
        dialog = std::make_unique<TEditIntersectionDlg>(
            TEditIntersectionContext {d.Network, d.Prefs, d.Prompter, &d.List, &d.Notices},
            d.at(artery, intersection), store);
        return *dialog;
    }

    // The open editor's control of that object name; throws without one.
    template<class W = Control> W *find(const char *name) const
    {
        auto *w = dialog->findChild<W *>(QString::fromLatin1(name));
        if (!w)
            throw std::runtime_error(std::string("no control ") + name);
        return w;
    }

    QTemporaryDir m_dir;
    TUndoDocument d;
    TSettingsStore store {m_dir.filePath(QStringLiteral("Korvara.ini"))};
    std::unique_ptr<TEditIntersectionDlg> dialog;
};

} // namespace korva::test
