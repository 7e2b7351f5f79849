// The reports that the forms create by name, registered before any test runs, as the
// program's form table registers them.
#include <gtest/gtest.h>

#include "reports/RegistroRelatorios.h"

namespace {
struct RelatoriosRegistrados : ::testing::Environment {
    void SetUp() override { RegistraRelatorios(); }
};
const auto* const registro = ::testing::AddGlobalTestEnvironment(new RelatoriosRegistrados);
}  // namespace
