#include "reports/uRelSmsFornecResumo.h"
