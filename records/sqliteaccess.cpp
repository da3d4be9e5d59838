#include "sqliteaccess.h"
