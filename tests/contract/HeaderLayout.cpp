// Compiled for a 32-bit target: the header's own assertions must hold there, and these too.
// With TARVIK_EARLY_HOST the earlier build's header is checked, which has no record.
#ifdef TARVIK_EARLY_HOST
#include <tarvik/tarvik_early.h>
#else
#include <tarvik/tarvik.h>
#endif
#include <tarvik/tarvik_tools.h>

static_assert(sizeof(void*) == 4, "this check is meant for a 32-bit build");
#ifndef TARVIK_EARLY_HOST
static_assert(sizeof(TProjectInfo) == 88);
static_assert(offsetof(TProjectInfo, ProjectManager) == 4);
static_assert(offsetof(TProjectInfo, StoreysAboveGround) == 28);
static_assert(offsetof(TProjectInfo, GeologicalSurvey) == 44);
static_assert(offsetof(TProjectInfo, TotalFloorArea) == 56);
static_assert(offsetof(TProjectInfo, StandardStoreyHeight) == 64);
#endif
static_assert(sizeof(TGuid) == 16);
// Both builds' managers are the same thirteen slots: one vtable pointer, nothing else.
static_assert(sizeof(IPrjMgr) == sizeof(void*));

int main() {
    return 0;
}
