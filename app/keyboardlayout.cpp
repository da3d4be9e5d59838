#include "keyboardlayout.h"
