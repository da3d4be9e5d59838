#include "recordstore.h"
