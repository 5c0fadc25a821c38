#pragma once

// File names between the toolkit's strings and the file layer's paths.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <filesystem>

namespace korva {

inline std::filesystem::path FilePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

inline QString FromFilePath(const std::filesystem::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

inline QString FolderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace korva
