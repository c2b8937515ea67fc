// A hash for the short texts the program looks up by the thousand (parameter names, their
// values): cheaper than Qt's string hash, which is built for long keys.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace tarvik {

struct TextHash {
    size_t operator()(const QString& text) const noexcept {
        uint64_t hash = 14695981039346656037ull;
        for (QChar ch : text) {
            hash = (hash ^ ch.unicode()) * 1099511628211ull;
        }
        return static_cast<size_t>(hash ^ (hash >> 29));
    }
};

template <class Value> using TextMap = std::unordered_map<QString, Value, TextHash>;

} // namespace tarvik
