// The finance dialogs that this folder's forms open by name and the chooser of the reversal,
// registered before any test runs, as the program's form table registers them.
#include <gtest/gtest.h>

#include "finance/RegistroFinanceiro.h"

namespace {
struct FormulariosFinanceiro : ::testing::Environment {
    void SetUp() override { RegistraFormulariosFinanceiro(); }
};
const auto* const registro = ::testing::AddGlobalTestEnvironment(new FormulariosFinanceiro);
}  // namespace
