// The construction scheme's template archive, as the build makes it and the plug-in opens it.
#pragma once

#include <QString>

#include <string_view>

namespace tarvik::scheme {

// The archive in the scheme folder.
inline QString archiveFileName() {
    return QStringLiteral("默认方案样式.dat");
}

// Keeps casual readers from editing the templates in place; it is no secret from anyone who
// has the program.
inline constexpr char kArchivePassword[] = "kR7!vN2#qT9@xL4$mZ8%wB";

inline constexpr bool isPrintableAscii(std::string_view text) {
    for (char ch : text) {
        if (ch < 0x21 || ch > 0x7E) {
            return false;
        }
    }
    return true;
}
static_assert(std::string_view(kArchivePassword).size() == 22 && isPrintableAscii(kArchivePassword),
              "the archive password is 22 printable ASCII characters");

} // namespace tarvik::scheme
