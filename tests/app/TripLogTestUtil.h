#pragma once

// The main window with a trip-log page on its document, and logs made to
// order.

#include "MainWindowTestUtil.h"
#include "app/TripLogList.h"
#include "app/TripLogsPage.h"
#include "model/TripLog.h"

#include <QMenu>
#include <initializer_list>
#include <memory>
#include <string>

namespace korva::test {

// A log whose readings come at the given seconds after its start (days
// since 1899), moving north 10 m a second.
inline std::unique_ptr<TTripLog> MakeTripLog(const std::string &name, double start, int type,
                                             std::initializer_list<double> seconds)
{
    auto log = std::make_unique<TTripLog>();
    log->Header.Name = name;
    log->Header.StartTime = start;
    log->Header.BaseLatitude = 0.7;
    log->Header.BaseLongitude = -1.3;
    log->Header.Type = static_cast<std::uint8_t>(type);
    log->PrepareDerivedValues();
    for (double s : seconds) {
        TTripLogPoint point;
        point.Time = static_cast<float>(s / SecondsPerDay);
        point.Latitude = static_cast<float>(s * 10.0 / 6378137.0);
        point.Speed = 10.0f;
        log->Points.push_back(point);
    }
    return log;
}

class TripLogPageTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        page = std::make_unique<TTripLogsPage>(*window);
        page->resize(600, 400);
    }
    void TearDown() override { page.reset(); }

    void addLog(std::unique_ptr<TTripLog> log)
    {
        window->document().TripLogs.append(std::move(log));
        emit window->tripLogsChanged();
    }
    TTripLog &log(int i) { return window->document().TripLogs.at(static_cast<std::size_t>(i)); }
    TTripLogList &list() const { return *page->list(); }

    // The names of the rows, top to bottom.
    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < list().topLevelItemCount(); ++row)
            names << list().topLevelItem(row)->text(ColName);
        return names;
    }
    void select(std::initializer_list<int> rows)
    {
        list().clearSelection();
        for (int row : rows)
            list().topLevelItem(row)->setSelected(true);
        list().setCurrentItem(list().topLevelItem(*rows.begin()), ColName,
                              QItemSelectionModel::NoUpdate);
    }
    // A popup item by caption, as the popup shows it now.
    QAction *popupItem(const QString &caption) const
    {
        if (QAction *found = itemIn(page->popupMenu(), caption))
            return found;
        throw std::runtime_error("no popup item " + caption.toStdString());
    }
    void choosePopup(const QString &caption) const
    {
        QAction *action = popupItem(caption);
        if (!action->isEnabled())
            throw std::runtime_error(caption.toStdString() + " is disabled");
        action->trigger();
        ProcessEvents();
    }

    std::unique_ptr<TTripLogsPage> page;
};

} // namespace korva::test
