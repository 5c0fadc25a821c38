#pragma once

// Importing UTDF data into the main window: the five tables named in the UTDF
// dialog, or one combined UTDF file named in its layout box, become the
// document, untitled and changed, with the node set and its timing plans
// beside it.

#include "files/UtdfNode.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>

class QWidget;

namespace korva {

class TKORVAMainMDI;

struct TUtdfImportRequest
{
    // In reading order: timing, phasing, lanes, layout, volume.
    std::array<QString, 5> Files;
    // Counts to average; both 0 takes every count.
    TUtdfDateTime From = 0;
    TUtdfDateTime To = 0;
};

// Count date-times of the UTDF files and the toolkit's dates and times.
TUtdfDateTime UtdfDateTime(QDate date, QTime time);
QDate UtdfDatePart(TUtdfDateTime dateTime);
QTime UtdfTimePart(TUtdfDateTime dateTime);

// Reads the request's files and replaces the document by the arteries built from
// the first common timing plan, once the open document may close. Messages go to
// the main window's prompter, warning lists to windows over parent. When the user
// takes counts outside the range, the request's range becomes theirs. True when the
// document was replaced.
bool ImportUtdfFiles(TKORVAMainMDI &main, TUtdfImportRequest &request, QWidget *parent);

} // namespace korva
