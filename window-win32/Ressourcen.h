#pragma once

// Resource numbers shared by the resource script and the code.
#define TANLISTEN_SYMBOL 1 // the program's icon
