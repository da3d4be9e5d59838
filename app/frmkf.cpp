#include "frmkf.h"
