// Compiled for a 32-bit target: the header's own assertions must hold there, and these too.
#include <tarvik/tarvik.h>
#include <tarvik/tarvik_tools.h>

static_assert(sizeof(void*) == 4, "this check is meant for a 32-bit build");
static_assert(sizeof(TProjectInfo) == 88);
static_assert(offsetof(TProjectInfo, ProjectManager) == 4);
static_assert(offsetof(TProjectInfo, StoreysAboveGround) == 28);
static_assert(offsetof(TProjectInfo, GeologicalSurvey) == 44);
static_assert(offsetof(TProjectInfo, TotalFloorArea) == 56);
static_assert(offsetof(TProjectInfo, StandardStoreyHeight) == 64);
static_assert(sizeof(TGuid) == 16);

int main() {
    return 0;
}
