#include "OfficeTestSupport.h"

// The demo server of the office tests, started once per test program.
static ::testing::Environment *const officeServer = ::testing::AddGlobalTestEnvironment(new leaf::test::OfficeServer);
