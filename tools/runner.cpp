// The headless run shared by kestrel-run and the tests.
#include "tools/runner.h"
