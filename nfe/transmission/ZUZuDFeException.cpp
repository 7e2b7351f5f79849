// The fiscal-document exception is header-only; this unit anchors it in the library.
#include "nfe/transmission/ZUZuDFeException.h"

static_assert(std::is_base_of_v<EKorva, EZUZuDFeException>);
