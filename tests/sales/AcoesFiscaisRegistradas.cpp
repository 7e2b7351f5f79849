// The receipt form's fiscal actions, which its buttons, menus and keys run by name, registered
// before any test runs, as the program's form table registers them.
#include <gtest/gtest.h>

#include "fiscal/RegistroAcoesFiscaisCupom.h"

namespace {
struct AcoesFiscaisRegistradas : ::testing::Environment {
    void SetUp() override { RegistraAcoesFiscaisCupom(); }
};
const auto* const registro = ::testing::AddGlobalTestEnvironment(new AcoesFiscaisRegistradas);
}  // namespace
