// The sale windows that the invoice forms open by name (the entry note's payment step),
// registered before any test runs, as the program's form table registers them.
#include <gtest/gtest.h>

#include "sales/RegistroVendas.h"

namespace {
struct FormulariosVendas : ::testing::Environment {
    void SetUp() override { RegistraFormulariosVendas(); }
};
const auto* const registro = ::testing::AddGlobalTestEnvironment(new FormulariosVendas);
}  // namespace
