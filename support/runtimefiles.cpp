#include "runtimefiles.h"
