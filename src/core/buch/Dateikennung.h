#pragma once

#include <optional>
#include <QString>

namespace ww {

// What names a file whatever path reaches it: its device and inode, so a
// symbolic link, a hard link or "../" lead to the same one, and a file moved
// over another has another.
struct Dateikennung {
    unsigned long long geraet = 0;
    unsigned long long knoten = 0;
    bool operator==(const Dateikennung&) const = default;
};

// None when nothing is at the path.
std::optional<Dateikennung> dateikennung(const QString& pfad);

} // namespace ww
