#include "keypreview.h"
