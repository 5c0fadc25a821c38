#pragma once

// A diagram file of the current version held as the bytes read, for the
// copy of intersection parameters between two files: every record the copy
// does not change is written back exactly as it was read.

#include "model/Network.h"
#include "model/Prompter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korva {

// The stored bytes of one intersection section.
struct TDgmIntersectionBytes
{
    std::array<std::uint8_t, IntersectionRecord::Size> Stored {};
    std::vector<std::uint8_t> Measurements; // the count and the 56-byte records
};

// The stored bytes of one artery section.
struct TDgmArteryBytes
{
    // Window placement, diagram record, annotations and arterial record.
    std::vector<std::uint8_t> Head;
    std::vector<TDgmIntersectionBytes> Intersections;
};

struct TDgmWriteResult
{
    bool Written = false;
    bool BackupFailed = false; // the backup copy could not be made (not a refusal)
    std::string Error; // why the write failed; empty when refused or written
    std::filesystem::path BackupPath; // empty when no copy was made
    std::string Message; // the information text shown after the write
};

struct TTransferCounts
{
    int Parameters = 0;
    int Intersections = 0;
    int Diagrams = 0;
};

class TDgmFile
{
public:
    explicit TDgmFile(std::filesystem::path fileName);

    const std::filesystem::path &fileName() const { return m_fileName; }
    int version() const { return m_version; }

    // Reads and validates the file; false after an error message.
    bool read(TPrompter &prompter, int driveRule);

    // Makes the backup copy and rewrites the file (or writes target instead),
    // then reports the counts.
    TDgmWriteResult write(TPrompter &prompter, const TTransferCounts &counts,
                          std::filesystem::path target = {});

    // The records as decoded; the transfer changes intersections and their
    // measurements here.
    TNetwork Network;
    std::vector<TDgmArteryBytes> Stored;

    // The bytes of the whole file as it will be written.
    std::vector<std::uint8_t> bytes() const;

private:
    bool parse(const std::vector<std::uint8_t> &bytes);
    bool validate(TPrompter &prompter, int driveRule) const;

    std::filesystem::path m_fileName;
    int m_version = 0;
    std::vector<std::uint8_t> m_prelude; // header, network records and trip-log block
};

// The texts of the copy's messages.
std::string NotValidDgmText(const std::filesystem::path &path);
std::string CopyDoneText(const TTransferCounts &counts, const std::filesystem::path &file,
                         const std::filesystem::path &backup);

} // namespace korva
