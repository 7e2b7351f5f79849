#include "reports/uRelSmsFornecDetal.h"
