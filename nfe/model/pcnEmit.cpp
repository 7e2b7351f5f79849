// The library's anchor: the records of the model are header-only.
#include "nfe/model/pcnEmit.h"

static_assert(sizeof(TEmit) > 0);
