#pragma once

// The five UTDF tables this system reads and writes.

#include "files/UtdfTable.h"

namespace korva {

class TUtdfTimingsTable : public TUtdfBasicTable
{
public:
    explicit TUtdfTimingsTable(TUtdfExchange &exchange);
    void PrepareColumns() override;
    void ReadRow(TUtdfIntersection &node, std::string_view line) override;
    std::vector<std::string> GetTitle() const override { return {"Timing Plans"}; }
    void WriteNode(const TUtdfIntersection &node, std::vector<std::string> &lines) override;
    const char *kindWord() const override { return "Timing"; }
    bool SkipLine(std::string_view line) override { return !UtdfContains(line, "IntID"); }

protected:
    void beginReading() override;
};

class TUtdfPhasingsTable : public TUtdfBasicTable
{
public:
    explicit TUtdfPhasingsTable(TUtdfExchange &exchange);
    void PrepareColumns() override;
    void ReadRow(TUtdfIntersection &node, std::string_view line) override;
    std::vector<std::string> GetTitle() const override { return {"Phasing Data"}; }
    void WriteNode(const TUtdfIntersection &node, std::vector<std::string> &lines) override;
    const char *kindWord() const override { return "Phasing"; }
    bool SkipLine(std::string_view line) override { return !UtdfContains(line, "RecordName"); }
};

class TUtdfLanesTable : public TUtdfBasicTable
{
public:
    explicit TUtdfLanesTable(TUtdfExchange &exchange);
    void PrepareColumns() override;
    void ReadRow(TUtdfIntersection &node, std::string_view line) override;
    std::vector<std::string> GetTitle() const override { return {"Lane Group Data"}; }
    void WriteNode(const TUtdfIntersection &node, std::vector<std::string> &lines) override;
    const char *kindWord() const override { return "Lanes"; }
    bool SkipLine(std::string_view line) override { return !UtdfContains(line, "RecordName"); }

    // How distances and speeds are read: meters when written with a decimal point (the
    // tables' rule), or all in feet and mph, or all in meters and km/h (combined files).
    enum class TUnits { ByDecimalPoint, Feet, Meters };
    TUnits Units = TUnits::ByDecimalPoint;
    bool MetricRead = false; // a distance of the file was in meters
    bool WriteMetric = false; // write meters and km/h (the metric preference)

protected:
    void beginReading() override { MetricRead = false; }
    void endReading() override;
};

class TUtdfLayoutTable : public TUtdfBasicTable
{
public:
    explicit TUtdfLayoutTable(TUtdfExchange &exchange);
    void PrepareColumns() override;
    void ReadRow(TUtdfIntersection &node, std::string_view line) override;
    std::vector<std::string> GetTitle() const override { return {"Layout Data"}; }
    void WriteNode(const TUtdfIntersection &node, std::vector<std::string> &lines) override;
    const char *kindWord() const override { return "Layout"; }
    bool SkipLine(std::string_view line) override { return !UtdfContains(line, "IntID"); }

    bool WriteMetric = false;
};

class TUtdfVolumeTable : public TUtdfBasicTable
{
public:
    explicit TUtdfVolumeTable(TUtdfExchange &exchange);
    void PrepareColumns() override;
    bool SkipLine(std::string_view line) override;
    void ReadRow(TUtdfIntersection &node, std::string_view line) override;
    std::vector<std::string> GetTitle() const override;
    void WriteNode(const TUtdfIntersection &node, std::vector<std::string> &lines) override;
    const char *kindWord() const override { return "Volume"; }

protected:
    void beginReading() override;

private:
    std::string m_dateText; // the date column of the last row read, and its day
    std::optional<TUtdfDateTime> m_date;
};

// Columns of lanes and volumes that some node of the exchange uses stay present.
void KeepUsedLaneColumns(TUTDFColumnRecordArray &columns, const TUtdfExchange &exchange);
// The largest number of phases or splits of any node: the S and D columns written.
int UtdfPhaseColumnCount(const TUtdfExchange &exchange);

} // namespace korva
