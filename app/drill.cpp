#include "drill.h"
