#include "cueplayer.h"
