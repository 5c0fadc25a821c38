#pragma once

// Opens the preferences dialog on a settings file of its own and finds its
// controls the way a user does: by caption, or by the field they edit.

#include "app/Options.h"
#include "model/Preferences.h"
#include "settings/SettingsStore.h"

#include <QAbstractButton>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace korva::test {

class OptionsDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QLocale::setDefault(QLocale::c()); // numbers read "7.6" whatever the user's locale
        store = std::make_unique<TSettingsStore>(iniFile());
    }

    QString iniFile() const { return m_dir.filePath(QStringLiteral("Korvara.ini")); }

    // What a later start of the program reads from the same file.
    std::unique_ptr<TSettingsStore> storedAgain() const
    {
        return std::make_unique<TSettingsStore>(iniFile());
    }

    std::unique_ptr<TOptionsDlg> open()
    {
        auto dialog = std::make_unique<TOptionsDlg>(prefs, *store);
        dialog->setApplyHook(
            [this](const TPreferencesApplied &applied) { hookCalls.push_back(applied); });
        return dialog;
    }

    TPreferences prefs;
    std::unique_ptr<TSettingsStore> store;
    std::vector<TPreferencesApplied> hookCalls;

private:
    QTemporaryDir m_dir;
};

// The control that edits the named field; throws (failing the test) when
// there is none.
template<class Widget> Widget *Control(const QWidget &root, const char *name)
{
    auto *widget = root.findChild<Widget *>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(std::string("no control named ") + name);
    return widget;
}

// The one button (push, radio or check) with exactly this caption.
inline QAbstractButton *Button(const QWidget &root, const QString &caption)
{
    QAbstractButton *found = nullptr;
    for (QAbstractButton *button : root.findChildren<QAbstractButton *>()) {
        if (button->text() != caption)
            continue;
        if (found)
            throw std::runtime_error("two buttons read " + caption.toStdString());
        found = button;
    }
    if (!found)
        throw std::runtime_error("no button reads " + caption.toStdString());
    return found;
}

inline void Click(const QWidget &root, const QString &caption)
{
    Button(root, caption)->click();
}

} // namespace korva::test
