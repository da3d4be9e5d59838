#include "modfunc.h"
