#pragma once

// The main window on a settings file of its own, with scripted answers in
// place of the message boxes and file dialogs, working on copies of the
// example files in a folder of its own.

#include "app/Diagram.h"
#include "app/DiagramSurface.h"
#include "app/FileDialogs.h"
#include "app/MainMDI.h"
#include "app/StatusPanels.h"
#include "files/ByteStream.h"
#include "files/DiagramFile.h"
#include "files/DiagramStream.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cmath>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace korva::test {

// Answers the file dialogs from a script and records what they were asked.
class TScriptedFileDialogs : public TFileDialogs
{
public:
    std::vector<TFileDialogRequest> OpenRequests;
    std::vector<TFileDialogRequest> SaveRequests;
    // Taken in order; a dialog without an answer is cancelled.
    std::deque<TFileDialogAnswer> OpenAnswers;
    std::deque<TFileDialogAnswer> SaveAnswers;

    std::optional<TFileDialogAnswer> runOpenDialog(const TFileDialogRequest &request) override
    {
        OpenRequests.push_back(request);
        return next(OpenAnswers);
    }
    std::optional<TFileDialogAnswer> runSaveDialog(const TFileDialogRequest &request) override
    {
        SaveRequests.push_back(request);
        return next(SaveAnswers);
    }

private:
    static std::optional<TFileDialogAnswer> next(std::deque<TFileDialogAnswer> &answers)
    {
        if (answers.empty())
            return std::nullopt;
        TFileDialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

inline void ProcessEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

inline std::vector<std::uint8_t> FileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// A length of the page at a zoom, in pixels: the inches at the screen's
// pixels per inch, rounded down.
inline int ZoomedPixels(int ppi, float inches, int percent)
{
    return static_cast<int>(std::floor(ppi * static_cast<double>(inches) * percent / 100.0));
}

inline std::vector<std::uint8_t> StreamBytes(const TNetwork &network, int version)
{
    TByteWriter out;
    WriteDiagramStream(out, network, version);
    return out.bytes();
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        window = makeWindow();
    }

    std::unique_ptr<TKORVAMainMDI> makeWindow()
    {
        auto made = std::make_unique<TKORVAMainMDI>(std::make_unique<TSettingsStore>(iniFile()));
        made->setPrompter(&prompter);
        made->setFileDialogs(&dialogs);
        made->resize(1100, 800);
        return made;
    }

    void show()
    {
        window->show();
        ProcessEvents();
    }

    QString iniFile() const { return m_dir.filePath(QStringLiteral("Korvara.ini")); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A copy of an example file in the test's folder.
    QString example(const QString &name) const
    {
        const QString source = QStringLiteral(KORVA_SOURCE_DIR "/examples/") + name;
        const QString copy = path(name);
        QFile::remove(copy);
        if (!QFile::copy(source, copy))
            throw std::runtime_error("cannot copy " + source.toStdString());
        QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return copy;
    }

    void writeFile(const QString &name, const std::vector<std::uint8_t> &bytes) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + name.toStdString());
        file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
    }

    // A copy of an example written after a change, as "Changed.Dgm".
    QString changedExample(const QString &name, const std::function<void(TNetwork &)> &change)
    {
        TNetwork network;
        TScriptedPrompter quiet;
        if (!OpenDiagramFile(example(name).toStdString(), TReadMode::Open, network, quiet,
                             TPreferences())
                 .Opened)
            throw std::runtime_error("cannot read " + name.toStdString());
        change(network);
        writeFile(QStringLiteral("Changed.Dgm"), StreamBytes(network, 13));
        return path(QStringLiteral("Changed.Dgm"));
    }

    QMenu *menu(const QString &title) const
    {
        for (QAction *item : window->menuBar()->actions()) {
            if (item->menu() && item->text() == title)
                return item->menu();
        }
        throw std::runtime_error("no menu " + title.toStdString());
    }

    // An item of the menu, or of one of its submenus.
    QAction *item(const QString &menuTitle, const QString &caption) const
    {
        if (QAction *found = itemIn(menu(menuTitle), caption))
            return found;
        throw std::runtime_error("no item " + caption.toStdString());
    }

    static QAction *itemIn(QMenu *list, const QString &caption)
    {
        emit list->aboutToShow();
        for (QAction *action : list->actions()) {
            if (action->text() == caption)
                return action;
            if (action->menu())
                if (QAction *found = itemIn(action->menu(), caption))
                    return found;
        }
        return nullptr;
    }

    // The user chooses a menu item (only an enabled one does anything).
    void choose(const QString &menuTitle, const QString &caption)
    {
        QAction *action = item(menuTitle, caption);
        if (!action->isEnabled())
            throw std::runtime_error(caption.toStdString() + " is disabled");
        action->trigger();
        ProcessEvents();
    }

    // File > Open, answering the dialog with a file.
    void open(const QString &file)
    {
        dialogs.OpenAnswers.push_back({file, 0});
        choose(QStringLiteral("&File"), QStringLiteral("&Open..."));
    }

    QList<QMdiSubWindow *> children() const
    {
        return window->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    }

    QStringList childCaptions() const
    {
        QStringList captions;
        for (const QMdiSubWindow *child : children())
            captions << child->windowTitle();
        return captions;
    }

    // Panel 1 of the status bar: the text under the mouse or the hint.
    QString statusText() const { return window->statusPanels().panel(1)->text(); }

    TDiagramForm *form(int i) const
    {
        return qobject_cast<TDiagramForm *>(children().at(i)->widget());
    }

    TScriptedPrompter prompter;
    TScriptedFileDialogs dialogs;
    std::unique_ptr<TKORVAMainMDI> window;

private:
    QTemporaryDir m_dir;
};

} // namespace korva::test
