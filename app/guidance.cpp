#include "guidance.h"
