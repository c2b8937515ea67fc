// Which build of the plug-in this library is. The earlier build is made from the same sources:
// each place where it behaves differently asks isEarlyBuild() there, so a reader finds every
// difference in one place, next to what the main build does instead.
#pragma once

namespace tarvik {

enum class Edition { Main, Early };

// The edition of this library. Chosen once when the library loads, before any item, form or
// report exists; each shared library holds its own copy, so two builds can be loaded together.
Edition currentEdition();
inline bool isEarlyBuild() {
    return currentEdition() == Edition::Early;
}

// Only the library's start and tests call this.
void setCurrentEdition(Edition edition);

// Tests: the edition for a scope, the previous one restored after it.
class ScopedEdition {
public:
    explicit ScopedEdition(Edition edition) : previous_(currentEdition()) {
        setCurrentEdition(edition);
    }
    ~ScopedEdition() { setCurrentEdition(previous_); }
    ScopedEdition(const ScopedEdition&) = delete;
    ScopedEdition& operator=(const ScopedEdition&) = delete;

private:
    Edition previous_;
};

} // namespace tarvik
