/*
 * Replaces files by writing the new content to a hidden temporary in the same folder, flushing it,
 * renaming it over the target and flushing the folder, so the target holds either its old or its
 * new content. WriteFileReplacing writes bytes, CopyFileReplacing copies another file with its
 * modification time, and TStagedFiles hands out temporaries for the caller to fill and renames
 * them only after all were flushed. A temporary that fails is removed, and TStagedFiles removes on
 * destruction those never committed.
 */
#include "ReplaceFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <system_error>
#include <unistd.h>

namespace korva {

namespace fs = std::filesystem;

namespace {

std::string LastError()
{
    return std::strerror(errno);
}

fs::path TemporaryPathBeside(const fs::path &path)
{
    // The temporary sits beside the target so the rename stays within one folder; the tag only
    // makes a clash unlikely, and O_EXCL in WriteNewFile refuses an existing name instead of
    // overwriting it. E.g. plan.Dgm gives .plan.Dgm.saving-123456789.
    static std::mt19937_64 random {std::random_device {}()};
    const std::string tag = std::to_string(random() % 1000000000ULL);
    return path.parent_path() / ("." + path.filename().string() + ".saving-" + tag);
}

// Closes a descriptor when it goes out of scope.
class TDescriptor
{
public:
    explicit TDescriptor(int fd)
        : m_fd(fd)
    { }
    TDescriptor(const TDescriptor &) = delete;
    TDescriptor &operator=(const TDescriptor &) = delete;
    ~TDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now, for the close's own error (some file systems report a
    // failed write only there).
    bool close()
    {
        // The member is cleared first so the destructor does not close the descriptor a second
        // time.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string WriteAll(int fd, const std::uint8_t *data, std::size_t size)
{
    // write may take fewer bytes than asked; the rest goes on the next round, and an interrupted
    // call is retried.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

// Writes a new file through fill(fd), flushed to disk; removed again on failure.
template<class Fill> std::string WriteNewFile(const fs::path &path, Fill fill)
{
    TDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.valid())
        return LastError();
    std::string error = fill(file.get());
    // The fsync comes before the close so the data is on disk before any rename; the first error
    // found is the one returned.
    if (error.empty() && ::fsync(file.get()) != 0)
        error = LastError();
    if (!file.close() && error.empty())
        error = LastError();
    if (!error.empty()) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    return error;
}

// Flushes a folder's entries (a rename in it) to disk. File systems that
// cannot flush a folder say so with EINVAL; there is nothing more to do.
void SyncFolder(const fs::path &folder)
{
    // An empty parent means the current folder; a failed open or fsync is ignored.
    TDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

// Renames a written temporary over its target, which keeps its permissions.
std::string PutInPlace(const fs::path &temporary, const fs::path &target)
{
    std::error_code error;
    const fs::file_status existing = fs::status(target, error);
    // The target's permissions are copied only when it exists; otherwise the temporary keeps the
    // mode it was created with.
    if (!error && fs::exists(existing))
        fs::permissions(temporary, existing.permissions(), error);
    fs::rename(temporary, target, error);
    // A failed rename leaves the target as it was and removes the temporary.
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return error.message();
    }
    SyncFolder(target.parent_path());
    return {};
}

} // namespace

std::string WriteFileReplacing(const fs::path &path, const std::vector<std::uint8_t> &bytes)
{
    const fs::path temporary = TemporaryPathBeside(path);
    const std::string error = WriteNewFile(
        temporary, [&bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
    return error.empty() ? PutInPlace(temporary, path) : error;
}

std::string CopyFileReplacing(const fs::path &from, const fs::path &to)
{
    TDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.valid())
        return LastError();
    const fs::path temporary = TemporaryPathBeside(to);
    std::string error = WriteNewFile(temporary, [&source](int fd) {
        std::array<std::uint8_t, 65536> buffer;
        for (;;) {
            const ssize_t got = ::read(source.get(), buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return LastError();
            if (got == 0)
                return std::string();
            const std::string failed = WriteAll(fd, buffer.data(), static_cast<std::size_t>(got));
            if (!failed.empty())
                return failed;
        }
    });
    if (!error.empty())
        return error;
    std::error_code ignored;
    // The source's modification time is carried over; errors here are ignored.
    fs::last_write_time(temporary, fs::last_write_time(from, ignored), ignored);
    return PutInPlace(temporary, to);
}

TStagedFiles::~TStagedFiles()
{
    std::error_code ignored;
    for (const auto &[temporary, target] : m_staged)
        fs::remove(temporary, ignored);
}

fs::path TStagedFiles::stage(const fs::path &target)
{
    m_staged.emplace_back(TemporaryPathBeside(target), target);
    return m_staged.back().first;
}

std::string TStagedFiles::commit()
{
    for (const auto &[temporary, target] : m_staged) {
        TDescriptor file(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
        // All staged files are flushed before any is renamed, so a flush failure leaves every
        // target untouched.
        if (!file.valid() || ::fsync(file.get()) != 0)
            return LastError();
    }
    while (!m_staged.empty()) {
        // Each entry leaves the list before its rename; after a failure the entries still listed
        // are removed by the destructor, while the targets already renamed keep their new content.
        const auto [temporary, target] = m_staged.front();
        m_staged.erase(m_staged.begin());
        const std::string error = PutInPlace(temporary, target);
        if (!error.empty())
            return error;
    }
    return {};
}

} // namespace korva
