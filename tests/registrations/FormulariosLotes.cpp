// The lot-contract windows the client forms open by name, registered before any test runs, as
// the program's form table registers them.
#include <gtest/gtest.h>

#include "lots/RegistroLotes.h"

namespace {
struct FormulariosLotes : ::testing::Environment {
    void SetUp() override { RegistraFormulariosLotes(); }
};
const auto* const registro = ::testing::AddGlobalTestEnvironment(new FormulariosLotes);
}  // namespace
