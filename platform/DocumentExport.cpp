#include "DocumentExport.h"
