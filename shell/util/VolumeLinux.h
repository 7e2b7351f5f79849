// Volumes as the Windows-shaped routines see them: a drive letter or a path is
// mapped to a mounted folder, whose serial number and sizes are read.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// "C", "C:" or "c" (the system drive) give "/"; a text beginning with "/" is a path
// of its own; any other drive letter has no volume here and gives an empty text.
QString RaizDaUnidade(const QString& unidade);

// 32-bit serial number of the volume that holds the folder: the leading 32 bits of the
// file-system UUID when the block device is listed under /dev/disk/by-uuid (for a FAT
// volume this is the serial Windows shows), else the file-system id folded to 32 bits.
std::optional<quint32> SerialDoVolume(const QString& pasta);

// Total and free bytes of the volume that holds the folder.
std::optional<int64_t> TamanhoVolume(const QString& pasta);
std::optional<int64_t> LivreVolume(const QString& pasta);
